// Scenes: registration, single and additive loads at step 5, unloads, and objects kept across loads.
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

using SceneTest = CoreTest;

namespace {
// Only records the builders; the probes come to life when a load runs them, which lets the journal
// show the moment a scene is built.
void RegisterTwo() {
    SceneManager::RegisterScene(0, "Menu", [](Scene&) { Spawn("menu"); });
    SceneManager::RegisterScene(1, "Race", [](Scene&) { Spawn("race"); });
}
} // namespace

TEST_F(SceneTest, UnknownScenesAndLastUnloadFail) {
    RegisterTwo();
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A true result means the load was accepted; the scene itself appears during the next frame.
    EXPECT_TRUE(SceneManager::LoadScene("Race"));
    Frames(1);
    // The single load has replaced the initial scene, so Race is the last one left and the request
    // is refused.
    EXPECT_FALSE(SceneManager::UnloadScene(SceneManager::GetActiveScene())); // the only one
}

TEST_F(SceneTest, SingleLoadReplacesEverythingButKeptObjects) {
    RegisterTwo();
    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1); // nothing happens before step 5
    Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    // Made after Menu became active, so it would go away with Menu if it were not marked to be
    // kept.
    GameObject& keeper = GameObject::Create("keeper");
    GameObject& keptChild = GameObject::Create("keptChild", &keeper.transform());
    Object::DontDestroyOnLoad(keptChild); // keeps the whole tree, from its root
    Ref<GameObject> kept = keeper, child = keptChild;
    // The first root is the probe's object, created by the builder before anything this test adds.
    Ref<GameObject> menuObject = SceneManager::GetActiveScene().GetRootGameObjects().front();

    // Drops the Awake and OnEnable lines of frame 1. Menu was built after that frame's Start pass,
    // so its Start opens frame 2.
    journal.clear();
    ASSERT_TRUE(SceneManager::LoadScene(1));
    Frames(1);
    EXPECT_FALSE(menuObject);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(child);
    // The scene that holds the kept objects is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Race");
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    // The order matters: the old scene's objects are fully destroyed before the new scene's
    // builder runs, so the two never overlap.
    EXPECT_EQ(journal, (std::vector<std::string>{"2 menu.Start", "2 menu.Update", "2 menu.LateUpdate",
                                                 "2 menu.OnDisable", "2 menu.OnDestroy", "2 race.Awake",
                                                 "2 race.OnEnable"}));
}

TEST_F(SceneTest, AdditiveLoadsStackAndUnloadAlone) {
    RegisterTwo();
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::LoadScene(1, LoadSceneMode::Additive)); // a second instance
    Frames(1);
    // The count covers Menu and two instances of Race.
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu"); // additive loads do not take over
    // Both instances share a name and a build index, so the handle is what tells them apart.
    EXPECT_NE(SceneManager::GetSceneAt(1).handle(), SceneManager::GetSceneAt(2).handle());
    GameObject& made = GameObject::Create("made");
    // New objects go to the active scene, not to the one loaded last.
    EXPECT_EQ(&made.scene(), &SceneManager::GetActiveScene());

    Scene& race = SceneManager::GetSceneAt(1);
    Ref<GameObject> raceObject = race.GetRootGameObjects().front();
    std::string unloaded;
    // The name is copied inside the callback, so the check below does not have to touch the scene
    // after it is unloaded. The token must stay in scope until the frame has run.
    Subscription s = SceneManager::sceneUnloaded.Subscribe([&](Scene& scene) { unloaded = scene.name(); });
    // Takes one of the two Race instances; the other and Menu remain, hence a count of 2
    // afterwards.
    ASSERT_TRUE(SceneManager::UnloadScene(race));
    Frames(1);
    EXPECT_FALSE(raceObject);
    EXPECT_EQ(unloaded, "Race");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneTest, ObjectsMadeWhileAScenebuildsBelongToIt) {
    SceneManager::RegisterScene(2, "Map", [](Scene& scene) {
        GameObject& g = GameObject::Create("track");
        // Runs inside the builder, during Frames(1). An additive scene does not become active, so
        // this shows that ownership follows the scene being built rather than the active one.
        EXPECT_EQ(&g.scene(), &scene);
    });
    ASSERT_TRUE(SceneManager::LoadScene(2, LoadSceneMode::Additive));
    Frames(1);
    Scene* map = SceneManager::GetSceneByName("Map");
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->rootCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2), map);

    // Reparenting under an object of another scene moves the child there.
    GameObject& loose = GameObject::Create("loose");
    loose.transform().SetParent(&map->GetRootGameObjects().front()->transform());
    EXPECT_EQ(&loose.scene(), map);
}
