// Objects and components: deferred and delayed destruction, weak references, queries, dispatch of
// overridden methods only, and prefabs.
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

using ObjectTest = CoreTest;

namespace {
struct Marker : Component {};
struct Special : Marker {};
} // namespace

TEST_F(ObjectTest, DestroyWaitsForTheEndOfTheFrame) {
    Probe& a = Spawn("a");
    Probe& child = Spawn("child", &a.transform());
    Ref<GameObject> object = a.gameObject();
    Ref<Probe> childProbe = child;
    bool usableAfterDestroy = false;
    a.onUpdate = [&](Probe& self) {
        Object::Destroy(&self.gameObject());
        usableAfterDestroy = self.gameObject().destroyRequested() && self.transform().childCount() == 1;
    };
    Frames(1);
    EXPECT_TRUE(usableAfterDestroy);
    EXPECT_FALSE(object); // gone after the frame, and its child with it
    EXPECT_FALSE(childProbe);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "1 child.OnDestroy"), journal.end());
}

TEST_F(ObjectTest, DelayedDestroyCountsScaledSeconds) {
    Ref<GameObject> a = GameObject::Create("a");
    Object::Destroy(a.get(), 0.1f); // frames of 0.02 s: due at the end of frame 5
    Frames(4);
    EXPECT_TRUE(a);
    Frames(1);
    EXPECT_FALSE(a);

    Ref<GameObject> paused = GameObject::Create("paused");
    Object::Destroy(paused.get(), 0.01f);
    Time::timeScale = 0;
    Frames(10);
    EXPECT_TRUE(paused); // no scaled time passes
}

TEST_F(ObjectTest, DestroyingAComponentLeavesTheObject) {
    GameObject& g = GameObject::Create("g");
    Marker& m = g.AddComponent<Marker>();
    Object::Destroy(&m);
    EXPECT_EQ(g.GetComponent<Marker>(), nullptr); // asked to go: no longer found
    Frames(1);
    EXPECT_EQ(g.componentCount(), 1); // only the Transform
    Marker& again = g.AddComponent<Marker>();
    Object::DestroyImmediate(&again);
    EXPECT_EQ(g.componentCount(), 1);
}

TEST_F(ObjectTest, DestroyImmediateDuringAPassSkipsTheDestroyed) {
    Probe& first = Spawn("first");
    Ref<GameObject> second = Spawn("second").gameObject();
    first.onUpdate = [&](Probe&) {
        if (Time::frameCount() == 2) Object::DestroyImmediate(second.get());
    };
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "2 second.Update"), 0);
    EXPECT_EQ(journal.back(), "2 first.LateUpdate");
    Spawn("third"); // lists were compacted: a new object updates normally
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"3 third.Start", "3 first.Update", "3 third.Update",
                                                 "3 first.LateUpdate", "3 third.LateUpdate"}));
}

TEST_F(ObjectTest, RefsReadNullOnceTheObjectIsGone) {
    Ref<Marker> empty;
    EXPECT_FALSE(empty);
    GameObject& g = GameObject::Create("g");
    Ref<Special> special = g.AddComponent<Special>();
    Ref<Marker> asBase = special; // converts to a base
    Ref<Component> copy = asBase;
    EXPECT_TRUE(copy == special);
    Object::DestroyImmediate(&g);
    EXPECT_FALSE(special);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(copy.get(), nullptr);
}

TEST_F(ObjectTest, QueriesFollowTheHierarchy) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &mid.transform());
    Special& deep = leaf.AddComponent<Special>();
    Marker& onMid = mid.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onMid); // depth-first, nearest first
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &deep); // itself first
    EXPECT_EQ(leaf.GetComponentInParent<Special>(), &deep);
    EXPECT_EQ(deep.GetComponentInParent<Transform>(), &leaf.transform());
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &onMid);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
}

namespace {
struct Counter : Component {
    int updates = 0;
};
struct HiddenUpdate : Counter {
protected:
    void Update() override { ++updates; } // not public: still found and called
};
struct Inherits : HiddenUpdate {}; // the override comes from the base
struct Spawner : Component {
    Ref<Counter> spawned;
    void Update() override {
        if (!spawned) spawned = gameObject().AddComponent<Inherits>();
    }
};
} // namespace

TEST_F(ObjectTest, OverridesAreCalledWhateverTheirAccess) {
    GameObject& g = GameObject::Create("g");
    Counter& hidden = g.AddComponent<HiddenUpdate>();
    Counter& inherited = g.AddComponent<Inherits>();
    Spawner& spawner = g.AddComponent<Spawner>();
    Frames(2);
    EXPECT_EQ(hidden.updates, 2);
    EXPECT_EQ(inherited.updates, 2);
    // Added during Update of frame 1: starts and updates from frame 2 on.
    EXPECT_EQ(spawner.spawned->updates, 1);
}

namespace {
/// A part that finds its sibling in Awake: the builder must have finished by then.
struct Wheel : Component {
    Ref<Transform> body;
    bool sawBody = false;
    Vector3 positionAtAwake;
    void Awake() override {
        sawBody = body && transform().parent()->Find("Body") == body.get();
        positionAtAwake = transform().position();
    }
};

const Prefab car("Car", [](GameObject& root) {
    GameObject& wheel = GameObject::Create("Wheel", &root.transform());
    Wheel& w = wheel.AddComponent<Wheel>();
    w.body = GameObject::Create("Body", &root.transform()).transform();
    wheel.transform().SetLocalPosition({1, 0, 0});
});

struct Panel : Transform {};
/// A root factory that ignores the parent it is given: Instantiate still places the root there.
GameObject& MakePanel(std::string name, Transform*) {
    return GameObject::Create<Panel>(std::move(name));
}
const Prefab panel("Panel", nullptr, &MakePanel);
} // namespace

TEST_F(ObjectTest, PrefabsWakeOnceBuilt) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({0, 5, 0});
    GameObject& a = Instantiate(car, &parent.transform());
    GameObject& b = Instantiate(car, Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
    for (GameObject* g : {&a, &b}) {
        EXPECT_EQ(g->prefab(), &car);
        EXPECT_EQ(g->name, "Car");
        Wheel* w = g->GetComponentInChildren<Wheel>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->sawBody);
    }
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    EXPECT_EQ(a.GetComponentInChildren<Wheel>()->positionAtAwake, Vector3(1, 5, 0));
    // The placement is applied before Awake: the wheel sits at +X of a car turned to face +X.
    EXPECT_EQ(b.GetComponentInChildren<Wheel>()->positionAtAwake, Vector3(10, 0, -1));

    GameObject& p = Instantiate(panel, &parent.transform());
    EXPECT_NE(dynamic_cast<Panel*>(&p.transform()), nullptr);
    EXPECT_EQ(p.transform().parent(), &parent.transform());
}
