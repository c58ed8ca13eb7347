// World (internal to platform/core): every scene, the per-method dispatch lists, the queues of starts,
// wakes, destroys and scene changes, the routine scheduler and the clock. One instance per process.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::detail {

/// The clock, in integer nanoseconds so that sums never drift.
struct Clock {
    std::int64_t unscaledNs = 0, unscaledDeltaNs = 0;
    std::int64_t scaledNs = 0, scaledDeltaNs = 0;
    std::int64_t fixedNs = 0, accumulatorNs = 0;
    std::int64_t fixedSteps = 0;
    float fixedStep = 0; ///< the fixed step being run, seconds
    int frame = 0;
    bool inFixed = false;
    double (*realtime)() = nullptr;
};

struct World {
    static World& Get();

    // ---- objects
    int nextInstanceId = 1;
    GameObject* constructingOwner = nullptr;

    // ---- scenes
    struct Registered {
        std::string name;
        SceneManager::Builder build;
    };
    struct SceneRequest {
        bool unload;
        int buildIndex; ///< load: which scene
        LoadSceneMode mode;
        int handle; ///< unload: which instance
    };
    std::map<int, Registered> registry;
    std::vector<std::unique_ptr<Scene>> scenes; ///< loaded, in load order
    std::unique_ptr<Scene> keptScene;           ///< DontDestroyOnLoad objects
    Scene* activeScene = nullptr;
    Scene* buildingScene = nullptr;
    std::vector<SceneRequest> sceneRequests;
    int nextSceneHandle = 1;

    // ---- lifecycle queues
    std::vector<Component*> fixedUpdates, updates, lateUpdates; ///< creation order; null = removed
    bool dispatchDirty = false;
    std::vector<Ref<Component>> startQueue;
    int buildDepth = 0;
    std::vector<Ref<Component>> pendingWake;
    struct DestroyRequest {
        Ref<Object> object;
        std::int64_t dueNs; ///< -1: at the end of this frame
    };
    std::vector<DestroyRequest> destroyQueue;

    // ---- routines
    std::uint64_t nextRoutineId = 1;
    std::vector<RoutineState*> waiting[7]; ///< by WaitKind

    Clock clock;

    // Scenes.
    Scene& CreationScene();
    Scene& NewScene(std::string name, int buildIndex);
    void LoadNow(int buildIndex, LoadSceneMode mode);
    void UnloadNow(Scene& scene);
    void ProcessSceneRequests();
    static void MoveToScene(GameObject& object, Scene& scene);

    // Components.
    void Register(Component& c);
    void Unregister(Component& c);
    void CompactDispatch();
    void Wake(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c, bool stopRoutines);
    void SetHierarchyActive(GameObject& object, bool active);
    void FlushWakes();
    void RunStarts();
    static bool Ready(const Component* c) { return c && c->enabledState && c->started; }
    static bool IsAwake(const Component& c) { return c.awoken; }
    void KeepAcrossLoads(GameObject& object);

    // Destruction.
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();

    // Routines.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState* state);
    void Resume(RoutineState* state);
    void Finish(RoutineState* state);
    void ResumeQueue(WaitKind kind);
    void FreeAllRoutines();

    void TearDown();
};

/// Opens a scope in which new components do not wake; they wake (Awake, OnEnable, in creation order)
/// when the outermost scope closes. Prefabs and scenes build inside one.
struct BuildScope {
    BuildScope() { ++World::Get().buildDepth; }
    ~BuildScope() {
        if (--World::Get().buildDepth == 0) World::Get().FlushWakes();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace platform::detail
