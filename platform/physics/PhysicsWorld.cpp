// PhysicsWorld: building Bullet objects from components, the fixed step, and the contact scan.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/os/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionEvents.h"
#include "platform/physics/PhysicsData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cassert>
#include <map>
#include <set>
#include <utility>

namespace platform {

using detail::BodyData;
using detail::ColliderData;
using detail::FromBt;
using detail::ToBt;

namespace {

/// Bodies touching a triangle mesh report contacts against each triangle; without this fix a contact
/// on the shared edge of two flat triangles gets the edge's normal and throws the body up.
bool FixInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
    // The adjustment wants the triangle's side first.
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    // Contacts with no triangle on either side pass through unchanged.
    return true;
}

/// Points closer than this count as touching (units).
constexpr btScalar touchDistance = btScalar(0.001);

// Exact on purpose: a pose the world wrote and reads back unchanged is equal, while the smallest
// change by the game counts as a move.
bool SameBits(const btVector3& a, const Vector3& b) {
    return a.x() == b.x && a.y() == b.y && a.z() == b.z;
}
// A quaternion and its negative are the same rotation but count as different here, which costs one
// needless placement.
bool SameBits(const btQuaternion& a, const Quaternion& b) {
    return a.x() == b.x && a.y() == b.y && a.z() == b.z && a.w() == b.w;
}

/// The closest hit, skipping one object and every trigger. Bullet casts rays at convex shapes
/// iteratively, which is centimetres off on a long box (a wheel resting on a 4 km ground box read the
/// ground up to 0.1 above its top and bounced), so plain boxes are intersected exactly here instead.
struct QueryRayCallback : btCollisionWorld::ClosestRayResultCallback {
    // May be null, which skips nothing.
    const btCollisionObject* skip;
    // The box results are mutable because Bullet calls needsCollision on a const object, and the
    // box test runs inside it. A fraction is the share of the ray travelled, 0 at its start and 1
    // at its end.
    mutable btScalar boxFraction = 1;
    mutable btVector3 boxNormal{0, 0, 0};
    mutable const btCollisionObject* boxObject = nullptr;

    QueryRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* skipObject)
        : ClosestRayResultCallback(from, to), skip(skipObject) {}
    /// Whether the ray looks at this object at all (not the skipped one, no trigger, the filters agree).
    bool Considers(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == skip || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(const_cast<btBroadphaseProxy*>(proxy));
    }
    // A box is intersected here and then reported as not colliding, so Bullet's own iterative test
    // does not run on it as well. Its hit waits in the box fields until Finish.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Considers(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        IntersectBox(*object);
        return false;
    }
    /// Slabs in the box's own frame; a ray starting inside the box does not hit it.
    void IntersectBox(const btCollisionObject& object) const {
        const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
        // With the margin this is the full box, not the smaller core Bullet keeps inside it.
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btTransform toLocal = object.getWorldTransform().inverse();
        const btVector3 from = toLocal * m_rayFromWorld, to = toLocal * m_rayToWorld;
        const btVector3 d = to - from;
        // The part of the ray that lies within the slabs looked at so far, starting with the whole
        // of it.
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces, where the division below would fail: outside them
            // the ray misses the box, between them this axis sets no limit.
            if (btFabs(d[i]) < SIMD_EPSILON) {
                if (btFabs(from[i]) > half[i]) return;
                continue;
            }
            // With half 1, a ray from 3 to -1 has d = -4, so t0 = 1 and t1 = 0.5. They are
            // swapped: the ray enters at 0.5 through the positive face, and the normal points back
            // towards its start.
            btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
            btScalar s = -1;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            // Strictly greater, so a start inside the slab or right on its face leaves `axis`
            // alone. When two axes are entered at the same fraction, the first one gives the
            // normal.
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            // The ray leaves the box at the first far face it crosses. If it enters one slab after
            // leaving another, it misses.
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (axis < 0 || enter >= boxFraction) return; // inside, or behind a nearer box
        btVector3 n(0, 0, 0);
        n[axis] = side;
        boxFraction = enter;
        // A direction takes the rotation alone, without the box's position.
        boxNormal = object.getWorldTransform().getBasis() * n;
        boxObject = &object;
    }
    /// Folds the exact box hit into Bullet's answer: whichever is nearer wins.
    void Finish() {
        // Has to run after the cast and before the result is read, or box hits are lost. On a tie
        // Bullet's own hit stays.
        if (!boxObject || (hasHit() && m_closestHitFraction <= boxFraction)) return;
        m_closestHitFraction = boxFraction;
        m_collisionObject = boxObject;
        m_hitNormalWorld = boxNormal;
        m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, boxFraction);
    }
};

/// A ray of `maxDistance` along `direction` (need not be unit) as Bullet's end points; false when it is
/// no ray at all.
bool Segment(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    // Written as a negated test so that a NaN distance is refused too.
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero || !(maxDistance > 0)) return false;
    // The cap keeps the end point finite when the caller asks for an endless ray. The capped
    // length is handed back because hit fractions are shares of it.
    length = std::min(maxDistance, 1e6f);
    from = ToBt(origin);
    to = ToBt(origin + unit * length);
    return true;
}

/// Every object of the broadphase whose box meets the query box, in the broadphase's order.
struct GatherObjects : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& found;
    explicit GatherObjects(std::vector<const btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing is filtered here; CastTogether decides which objects the rays look at.
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// A mesh's triangles inside a box, in the mesh tree's order (the order a ray walks them in).
struct MeshTriangle {
    btVector3 corners[3];
    int part, index;
};
struct GatherTriangles : btTriangleCallback {
    std::vector<MeshTriangle>& found;
    explicit GatherTriangles(std::vector<MeshTriangle>& out) : found(out) {}
    void processTriangle(btVector3* t, int part, int index) override {
        // The corners are copied because Bullet reuses its array for the next triangle.
        found.push_back({{t[0], t[1], t[2]}, part, index});
    }
};

/// One ray against gathered triangles of one mesh, handing hits on as Bullet's own mesh ray test does
/// (the normal turned into the world, the closest hit so far bounding the next).
struct TriangleRay : btTriangleRaycastCallback {
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject& object;
    TriangleRay(const btVector3& fromLocal, const btVector3& toLocal, btCollisionWorld::RayResultCallback& r,
                const btCollisionObject& o)
        : btTriangleRaycastCallback(fromLocal, toLocal, r.m_flags), result(r), object(o) {
        // Starting from the closest hit so far drops farther triangles before they are reported.
        m_hitFraction = r.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape{part, index};
        btCollisionWorld::LocalRayResult hit(&object, &shape,
                                             object.getWorldTransform().getBasis() * normalLocal, fraction);
        // `true` says the normal is already in world space. The returned fraction becomes the
        // limit for the next triangle.
        return result.addSingleResult(hit, true);
    }
};

// Held in a function so that it is made on first use, whatever order the program's other statics
// are set up in.
std::unique_ptr<PhysicsWorld>& Current() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

} // namespace

// The Bullet side of the world and the components registered with it. Registering just lists a
// component; Step builds the Bullet objects of newcomers, brings changed settings and Transforms
// over, simulates, writes poses back and records events, which Send delivers later. Components are
// pointed to, not owned, but their `data` is made and deleted here.
struct PhysicsWorld::Impl {
    // The order of these five matters: `world` points to the four before it, so it is made last
    // and destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Registered components, in registration order (the order everything is built and stepped in).
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    // Holds the colliders that have data; BuildColliders adds to it and DropCollider takes away.
    std::map<int, Collider*> byId;
    std::set<Rigidbody*> bodiesToRebuild; ///< looked up only; rebuilt in registration order
    // Counts up and is not reused within one world, so an id kept in an event cannot come to mean
    // another collider. 0 stays free for "none".
    int nextId = 1;
    long steps = 0;
    // Copied from the PhysicsWorld at the start of each step.
    Vector3 gravity;

    // A and B follow the ids of the event here, not Bullet's order; Scan turns the points round
    // where the two differ.
    struct Point {
        btVector3 onA, onB, normalOnB; ///< normal on B points from B towards A
        btScalar distance;
        btScalar impulse;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        int a, b; ///< a < b
        Kind kind;
        std::vector<Point> points;
    };
    std::set<std::pair<int, int>> touching, overlapping; ///< last step's contact and trigger pairs
    // An event keeps ids, not pointers, because a collider may be gone by the time it is sent.
    std::vector<Event> contactEvents, triggerEvents;     ///< the last step's, until sent

    Impl() {
        // Makes Bullet handle overlapping pairs in a sorted order, so the same race gives the same
        // result on each run.
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // This is one global of Bullet's, shared by the whole process.
        gContactAddedCallback = FixInternalEdges;
    }
    ~Impl() {
        // Bodies go before colliders because their compounds point to shapes the colliders own.
        // Dropping also clears each component's `data`, so the component can join another world,
        // as Reset needs.
        for (Rigidbody* b : bodies)
            DropBody(*b);
        for (Collider* c : colliders)
            DropCollider(*c);
    }

    void DropBody(Rigidbody& b) {
        if (!b.data) return;
        // The world holds a plain pointer to the body, so it has to let go before the body is
        // deleted.
        world.removeRigidBody(b.data->body.get());
        delete b.data;
        b.data = nullptr;
    }
    void DropCollider(Collider& c) {
        if (!c.data) return;
        // A collider that is part of a body has no object of its own. Its shape is freed all the
        // same, so the body's compound must be rebuilt before it is used again.
        if (c.data->object) world.removeCollisionObject(c.data->object.get());
        byId.erase(c.data->id);
        delete c.data;
        c.data = nullptr;
    }

    // Decides for the whole world whether a collider moves with a body or stands alone. Null means
    // static: there is no enabled Rigidbody on its object, or it is a trigger or a static-only
    // shape.
    static Rigidbody* BodyOf(const Collider& c) {
        Rigidbody* b = c.gameObject().GetComponent<Rigidbody>();
        return b && b->isActiveAndEnabled() && !c.isTrigger && !c.staticOnly() ? b : nullptr;
    }

    static btTransform PoseOf(const Transform& t) {
        // Scale is left out because Bullet's transforms carry none; it goes into the shapes and
        // offsets instead.
        return btTransform(ToBt(t.rotation()), ToBt(t.position()));
    }

    void BuildColliders() {
        for (Collider* c : colliders) {
            // Newcomers and dropped colliders have no data; the others are left as they are.
            if (c->data) continue;
            auto* d = new ColliderData;
            // Handed out in registration order, so the same setup gets the same ids, and with them
            // the same event order, each time.
            d->id = nextId++;
            c->data = d;
            byId[d->id] = c;
            // The scale becomes part of the shape here, so a later change of scale does not resize
            // it until the collider is built again.
            const Vector3 scale = c->transform().lossyScale();
            d->shape = c->CreateShape(scale);
            if (Rigidbody* b = BodyOf(*c)) {
                // It gets a shape but no object. BuildBody knows the colliders it should take by
                // that missing object.
                bodiesToRebuild.insert(b);
                continue;
            }
            // The search starts at the parent because a body on the collider's own object was
            // dealt with above. Triggers get no warning, being static by design.
            if (!c->isTrigger && c->transform().parent() &&
                c->transform().parent()->gameObject().GetComponentInParent<Rigidbody>())
                Log::Warning("Collider on " + c->gameObject().name +
                             " stays static: only colliders on a rigid body's own object move with it");
            d->object = std::make_unique<btCollisionObject>();
            d->object->setCollisionShape(d->shape.get());
            // The way back from a Bullet object to its component: Scan and Answer read this id.
            d->object->setUserIndex(d->id);
            d->object->setFriction(c->friction);
            d->object->setRestitution(c->bounciness);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // Bullet calls FixInternalEdges just for contacts where one side has this flag.
            if (c->needsInternalEdgeFix()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            d->object->setCollisionFlags(flags);
            // Placed before it is added, so the broadphase gets its bounds in the right spot.
            PlaceStatic(*c);
            // The mask leaves out the static group, so the fixed parts of the scene are not paired
            // with each other. Rays belong to the default group and still meet them.
            world.addCollisionObject(d->object.get(),
                                     c->isTrigger ? btBroadphaseProxy::SensorTrigger
                                                  : btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }

    /// Puts a static collider where its Transform is; true when it moved.
    bool PlaceStatic(Collider& c) {
        const Transform& t = c.transform();
        btTransform pose = PoseOf(t);
        // The object sits at the shape's centre, not the Transform's origin. With centre (0, 1,
        // 0), scale 2, no rotation and position (5, 0, 0), it ends up at (5, 2, 0).
        pose.setOrigin(pose * ToBt(Vector3::Scale(c.ShapeCenter(), t.lossyScale())));
        // An object without a broadphase handle has not been added yet and has no earlier pose to
        // compare with, so it is placed in any case.
        if (c.data->object->getBroadphaseHandle() && pose == c.data->lastPose) return false;
        c.data->lastPose = pose;
        c.data->object->setWorldTransform(pose);
        return true;
    }

    void BuildBodies() {
        // Bodies that were never built join those marked for rebuilding.
        for (Rigidbody* b : bodies)
            if (!b->data) bodiesToRebuild.insert(b);
        if (bodiesToRebuild.empty()) return;
        // Walks the list, not the set, whose order depends on addresses and could change the
        // simulation from run to run.
        for (Rigidbody* b : bodies) {
            if (!bodiesToRebuild.count(b)) continue;
            // A first build takes the velocities set before the body existed; a rebuild keeps the
            // motion the body has now.
            btVector3 v = ToBt(b->pendingVelocity), w = ToBt(b->pendingAngularVelocity);
            if (b->data) {
                v = b->data->body->getLinearVelocity();
                w = b->data->body->getAngularVelocity();
                DropBody(*b);
            }
            BuildBody(*b, v, w);
        }
        bodiesToRebuild.clear();
    }

    void BuildBody(Rigidbody& b, const btVector3& v, const btVector3& w) {
        auto* d = new BodyData;
        b.data = d;
        const Transform& t = b.transform();
        const Vector3 scale = t.lossyScale();
        // The centre of mass is given in the local frame without scale, like the shapes' centres,
        // so it is scaled the same way.
        const btVector3 com = ToBt(Vector3::Scale(b.com, scale));
        d->shape = std::make_unique<btCompoundShape>(false);
        btScalar friction = 0.5f, bounciness = 0;
        bool first = true;
        for (Collider* c : colliders) {
            // Takes the colliders on this same object that have a shape but no static object.
            // Triggers and static-only shapes have one and stay out.
            if (&c->gameObject() != &b.gameObject() || !c->data || c->data->object) continue;
            // Bullet puts a body's origin at its centre of mass, so shapes are placed relative to
            // it: a centre at (0, 1, 0) with the mass at (0, 0.4, 0) becomes a child at (0, 0.6,
            // 0).
            btTransform local(btQuaternion::getIdentity(),
                              ToBt(Vector3::Scale(c->ShapeCenter(), scale)) - com);
            d->shape->addChildShape(local, c->data->shape.get());
            // A Bullet body has one id and one surface, so the first registered collider speaks
            // for all of them: contacts and ray hits name it, whichever child was touched.
            if (first) {
                d->id = c->data->id;
                friction = c->friction;
                bounciness = c->bounciness;
                first = false;
            }
        }
        if (first) d->id = nextId++; // a body without colliders still needs an id for nothing to collide with
        // Zero mass is how Bullet marks a body that forces do not move.
        const btScalar mass = b.isKinematic ? 0 : b.mass;
        btVector3 inertia(0, 0, 0);
        if (!b.isKinematic) {
            // Without a shape there is nothing to compute inertia from, and Bullet reads zero
            // inertia as a body that cannot be turned, so the mass stands in for it.
            if (d->shape->getNumChildShapes() > 0)
                d->shape->calculateLocalInertia(mass, inertia);
            else
                inertia.setValue(mass, mass, mass);
        }
        // No motion state is given: poses go in through SyncBodies and come out through
        // WritePoses.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, CollisionShapeOf(*d), inertia);
        info.m_linearDamping = 0; // our own drag instead
        info.m_angularDamping = 0;
        info.m_friction = friction;
        info.m_restitution = bounciness;
        d->body = std::make_unique<btRigidBody>(info);
        btTransform pose = PoseOf(t);
        pose.setOrigin(pose * com);
        d->body->setWorldTransform(pose);
        d->body->setInterpolationWorldTransform(pose);
        d->body->setUserIndex(d->id);
        // Otherwise adding the body would give it the world's own gravity; SyncBodies sets it for
        // each body instead.
        d->body->setFlags(d->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.isKinematic) {
            d->body->setCollisionFlags(d->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Its Transform moves it, not forces, so it must not fall asleep between moves.
            d->body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            d->body->setLinearVelocity(v);
            d->body->setAngularVelocity(w);
        }
        if (b.neverSleeps) d->body->setActivationState(DISABLE_DEACTIVATION);
        // The sweep starts once a step moves the body more than half the radius: with 0.4, beyond
        // 0.2 units.
        if (b.ccdRadius > 0) {
            d->body->setCcdMotionThreshold(b.ccdRadius * btScalar(0.5));
            d->body->setCcdSweptSphereRadius(b.ccdRadius);
        }
        // Recorded so that the next SyncBodies does not take the starting pose for a move by the
        // game.
        d->lastPosition = ToBt(t.position());
        d->lastRotation = ToBt(t.rotation());
        // Added last because Bullet picks the collision group from the flags set above.
        world.addRigidBody(d->body.get());
    }

    /// The shape the body collides with. Bullet sweeps only convex bodies against tunnelling, so a
    /// lone collider is used as it is, or as a convex hull when it is a box off the centre of mass;
    /// several colliders stay a compound (without sweeps).
    static btCollisionShape* CollisionShapeOf(BodyData& d) {
        // A body with no collider ends here too, with an empty compound.
        if (d.shape->getNumChildShapes() != 1) return d.shape.get();
        btCollisionShape* child = d.shape->getChildShape(0);
        const btVector3 offset = d.shape->getChildTransform(0).getOrigin();
        // Exactly at the centre of mass, the shape needs no shift and can serve directly.
        if (offset.isZero()) return child;
        if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return d.shape.get();
        const auto* box = static_cast<const btBoxShape*>(child);
        // Without the margin, because the hull adds its own around the points.
        const btVector3 half = box->getHalfExtentsWithoutMargin();
        d.hull = std::make_unique<btConvexHullShape>();
        // The three low bits of `i` choose the signs of x, y and z: 5 is binary 101, the corner
        // (+x, -y, +z). Bounds are worked out once, with the last corner.
        for (int i = 0; i < 8; ++i)
            d.hull->addPoint(offset + btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                                i & 4 ? half.z() : -half.z()),
                             i == 7);
        d.hull->setMargin(box->getMargin()); // the same rounded box as before, moved
        return d.hull.get();
    }

    /// Settings the game may change between steps, and Transforms it moved.
    void SyncBodies() {
        // Needs BuildBodies to have run, since it uses `data` without a test.
        for (Rigidbody* b : bodies) {
            btRigidBody& body = *b->data->body;
            const Transform& t = b->transform();
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            // Compared with the pose the world last wrote or took over, so a difference means that
            // the game moved the object. The body is then put there directly and keeps its
            // velocity.
            if (!SameBits(b->data->lastPosition, p) || !SameBits(b->data->lastRotation, q)) {
                btTransform pose(ToBt(q), ToBt(p));
                pose.setOrigin(pose * ToBt(Vector3::Scale(b->com, t.lossyScale())));
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                // A sleeping body would not react to its new surroundings.
                body.activate(true);
                b->data->lastPosition = ToBt(p);
                b->data->lastRotation = ToBt(q);
            }
            if (b->isKinematic) continue;
            body.setGravity(b->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            // Bits 1, 2 and 4 freeze movement along x, y and z; 8, 16 and 32 freeze turning about
            // them. The value 10 is 2 + 8: no movement along y, no turning about x.
            const auto c = std::uint8_t(b->constraints);
            const btVector3 linear(c & 1 ? 0 : 1, c & 2 ? 0 : 1, c & 4 ? 0 : 1);
            const btVector3 angular(c & 8 ? 0 : 1, c & 16 ? 0 : 1, c & 32 ? 0 : 1);
            body.setLinearFactor(linear);
            body.setAngularFactor(angular);
            // The factors scale impulses only: frozen axes lose whatever velocity was set on them.
            if (c) {
                body.setLinearVelocity(body.getLinearVelocity() * linear);
                body.setAngularVelocity(body.getAngularVelocity() * angular);
            }
            // Bullet keeps the inverse of the mass, so that is compared. It is the same division
            // both times, so the values differ just when the mass was changed.
            if (body.getInvMass() != 1 / b->mass) {
                btVector3 inertia(b->mass, b->mass, b->mass);
                if (b->data->shape->getNumChildShapes() > 0)
                    b->data->shape->calculateLocalInertia(b->mass, inertia);
                body.setMassProps(b->mass, inertia);
                // The inertia in world axes is a stored copy and has to follow the new mass.
                body.updateInertiaTensor();
            }
        }
        // A moved static object needs new bounds at once, because the wheels cast their rays
        // before Bullet's own step.
        for (Collider* c : colliders)
            if (c->data->object && PlaceStatic(*c)) world.updateSingleAabb(c->data->object.get());
    }

    void ApplyDrag(float dt) {
        for (Rigidbody* b : bodies) {
            if (b->isKinematic) continue;
            btRigidBody& body = *b->data->body;
            // Takes a share of the velocity off each step: drag 0.5 with dt 0.02 leaves 0.99 of
            // it. The floor at 0 matters for strong drag: 100 × 0.02 is 2, and 1 - 2 would turn
            // the motion round.
            if (b->drag > 0)
                body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - b->drag * dt));
            if (b->angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - b->angularDrag * dt));
        }
    }

    void WritePoses() {
        for (Rigidbody* b : bodies) {
            // A kinematic body takes its pose from the Transform, so nothing is written back.
            if (b->isKinematic) continue;
            Transform& t = b->transform();
            const btTransform& pose = b->data->body->getWorldTransform();
            // Undoes the shift made when the body was placed: from the centre of mass back to the
            // object's origin. With the mass at (0, 0.4, 0) and no rotation, a body at height 2
            // gives an origin at 1.6.
            const btVector3 origin = pose * -ToBt(Vector3::Scale(b->com, t.lossyScale()));
            t.SetPositionAndRotation(FromBt(origin), FromBt(pose.getRotation()));
            // Read back from the Transform instead of kept from the body, so that any rounding on
            // the way does not look like a move by the game in the next step.
            b->data->lastPosition = ToBt(t.position());
            b->data->lastRotation = ToBt(t.rotation());
        }
    }

    void Scan() {
        struct Found {
            std::vector<Point> points;
            bool trigger = false;
        };
        std::map<std::pair<int, int>, Found> now; // ordered by ids, never by pointers
        // The manifolds come in Bullet's order; the map above puts the pairs in order of their
        // ids.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            int idA = a->getUserIndex(), idB = b->getUserIndex();
            // The smaller id comes first, so a pair has the same key whichever way round Bullet
            // holds it.
            const bool swap = idA > idB;
            Found* found = nullptr;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // Bullet also keeps points that are merely close, and these must not count as
                // touching.
                if (pt.getDistance() > touchDistance) continue;
                // The entry is made with the first point that touches, so a pair with merely close
                // points is absent from `now` and can give an Exit. Several manifolds of one pair
                // share the entry.
                if (!found) {
                    found = &now[swap ? std::make_pair(idB, idA) : std::make_pair(idA, idB)];
                    found->trigger = !a->hasContactResponse() || !b->hasContactResponse();
                }
                Point q{pt.getPositionWorldOnA(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB,
                        pt.getDistance(), pt.getAppliedImpulse()};
                // Trading the sides means turning the normal as well, so that it still points from
                // the second collider to the first.
                if (swap) {
                    std::swap(q.onA, q.onB);
                    q.normalOnB = -q.normalOnB;
                }
                found->points.push_back(q);
            }
        }
        std::set<std::pair<int, int>> nowTouching, nowOverlapping;
        // A pair that was in last step's set stays; one that was not enters. Triggers and contacts
        // are kept apart, and trigger events carry no points.
        for (auto& [key, found] : now) {
            if (found.trigger) {
                nowOverlapping.insert(key);
                triggerEvents.push_back(
                    {key.first, key.second, overlapping.count(key) ? Kind::Stay : Kind::Enter, {}});
            } else {
                nowTouching.insert(key);
                contactEvents.push_back({key.first, key.second,
                                         touching.count(key) ? Kind::Stay : Kind::Enter,
                                         std::move(found.points)});
            }
        }
        // Pairs from the last step that were not found again have ended. Exits come after the
        // enters and stays of the same step.
        for (const auto& key : touching)
            if (!nowTouching.count(key)) contactEvents.push_back({key.first, key.second, Kind::Exit, {}});
        for (const auto& key : overlapping)
            if (!nowOverlapping.count(key)) triggerEvents.push_back({key.first, key.second, Kind::Exit, {}});
        // Must come last, since the comparisons above need the old sets.
        touching.swap(nowTouching);
        overlapping.swap(nowOverlapping);
    }

    /// A collider's velocity at the start of the step that made the contact.
    static Vector3 VelocityOf(const Collider& c) {
        // The linear velocity of the whole body; its spin is not counted in. A static collider
        // gives zero.
        Rigidbody* b = BodyOf(c);
        return b && b->data ? FromBt(b->data->velocityBefore) : Vector3::zero;
    }

    /// The Collision `receiver` is told about: `other` and the points, seen from the receiver.
    static Collision Describe(const Collider& receiver, Collider& other, const Event& e, bool receiverIsA) {
        Collision c;
        c.collider = &other;
        c.rigidbody = BodyOf(other);
        c.gameObject = &other.gameObject();
        c.relativeVelocity = VelocityOf(other) - VelocityOf(receiver);
        btVector3 impulse(0, 0, 0);
        for (const Point& p : e.points) {
            // The stored normal points towards A. For a box A resting on ground B it is (0, 1, 0):
            // the box is told up and the ground down, and each side's impulse follows its own
            // normal.
            const btVector3 normal = receiverIsA ? p.normalOnB : -p.normalOnB;
            impulse += normal * p.impulse;
            c.contacts.push_back({FromBt(receiverIsA ? p.onB : p.onA), FromBt(normal), float(p.distance)});
        }
        c.impulse = FromBt(impulse);
        return c;
    }

    template <class Handler, class Call> static void Tell(GameObject& object, Call call) {
        // The count is asked again each time round because a handler may add or remove components.
        for (int i = 0; i < object.componentCount(); ++i) {
            Component& component = object.GetComponentAt(i);
            if (!component.isActiveAndEnabled()) continue;
            // The handler interfaces are not part of Component, so whether a component implements
            // one has to be asked at run time.
            if (auto* h = dynamic_cast<Handler*>(&component)) call(*h);
        }
    }

    void Send() {
        // The events are moved out first, so a handler that steps the world or sends again does
        // not change the lists being walked. Triggers are told before contacts.
        std::vector<Event> triggers = std::move(triggerEvents), contacts = std::move(contactEvents);
        triggerEvents.clear();
        contactEvents.clear();
        for (const Event& e : triggers) {
            // Looked up for each event because an earlier handler may have removed or destroyed
            // either collider; the event is then dropped.
            Collider* a = Find(e.a);
            Collider* b = Find(e.b);
            if (!a || !b) continue;
            auto send = [&](Collider& receiver, Collider& other) {
                Tell<ITriggerHandler>(receiver.gameObject(), [&](ITriggerHandler& h) {
                    if (e.kind == Kind::Enter)
                        h.OnTriggerEnter(other);
                    else if (e.kind == Kind::Stay)
                        h.OnTriggerStay(other);
                    else
                        h.OnTriggerExit(other);
                });
            };
            send(*a, *b);
            // The first side's handlers may have ended either collider, so both are looked up
            // again before the second side is told.
            if (Find(e.a) && Find(e.b)) send(*b, *a);
        }
        for (const Event& e : contacts) {
            Collider* a = Find(e.a);
            Collider* b = Find(e.b);
            if (!a || !b) continue;
            auto send = [&](Collider& receiver, Collider& other, bool receiverIsA) {
                // Built once for each receiver, and its handlers share it.
                const Collision c = Describe(receiver, other, e, receiverIsA);
                Tell<ICollisionHandler>(receiver.gameObject(), [&](ICollisionHandler& h) {
                    if (e.kind == Kind::Enter)
                        h.OnCollisionEnter(c);
                    else if (e.kind == Kind::Stay)
                        h.OnCollisionStay(c);
                    else
                        h.OnCollisionExit(c);
                });
            };
            send(*a, *b, true);
            if (Find(e.a) && Find(e.b)) send(*b, *a, false);
        }
    }

    // Scratch space of the wheels' sensing and CastTogether, kept between steps.
    std::vector<WheelCollider*> wheelGroup;
    // Runs in step with `wheelGroup` and `wheelRays`: the same index means the same wheel.
    std::vector<float> wheelRayLengths;
    std::vector<QueryRayCallback> wheelRays;
    std::vector<bool> wheelsSensed;
    std::vector<const btCollisionObject*> nearby;
    std::vector<MeshTriangle> triangles;
    std::vector<btVector3> localEnds;

    /// Casts every ray of `rays` (all skipping the same object) with one broadphase query for all of them,
    /// and each triangle mesh they meet walked once for its triangles in their reach. Each ray's answer is
    /// the one it gets alone: the same objects and triangles are tested the same way, a superset at most.
    void CastTogether(std::vector<QueryRayCallback>& rays) {
        if (rays.empty()) return;
        // One box around the start and end of each ray, for the single broadphase query.
        btVector3 low = rays[0].m_rayFromWorld, high = low;
        for (const QueryRayCallback& r : rays) {
            low.setMin(r.m_rayFromWorld);
            low.setMin(r.m_rayToWorld);
            high.setMax(r.m_rayFromWorld);
            high.setMax(r.m_rayToWorld);
        }
        nearby.clear();
        GatherObjects gather(nearby);
        broadphase.aabbTest(low, high, gather);
        for (const btCollisionObject* object : nearby) {
            // Asking the first ray is enough, because they share the skipped object and the
            // filters. Considers is used, not needsCollision, which would already intersect boxes
            // for that ray.
            if (!rays[0].Considers(object->getBroadphaseHandle())) continue;
            const btCollisionShape* shape = object->getCollisionShape();
            const btTransform& pose = object->getWorldTransform();
            switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                for (QueryRayCallback& r : rays)
                    r.IntersectBox(*object);
                break;
            case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
                // The rays in the mesh's frame, as Bullet's mesh ray test puts them.
                const btTransform toLocal = pose.inverse();
                // Two entries for each ray, start and then end: ray 1 has places 2 and 3.
                localEnds.clear();
                btVector3 lowLocal = toLocal * rays[0].m_rayFromWorld, highLocal = lowLocal;
                for (const QueryRayCallback& r : rays)
                    for (const btVector3& end : {r.m_rayFromWorld, r.m_rayToWorld}) {
                        localEnds.push_back(toLocal * end);
                        lowLocal.setMin(localEnds.back());
                        highLocal.setMax(localEnds.back());
                    }
                triangles.clear();
                GatherTriangles within(triangles);
                // The box covers the whole group, so a ray may be given triangles it does not
                // reach; its own test turns them down.
                static_cast<const btConcaveShape*>(shape)->processAllTriangles(&within, lowLocal, highLocal);
                for (std::size_t i = 0; i < rays.size(); ++i) {
                    // Each ray begins with its own closest hit so far, from objects handled
                    // earlier.
                    TriangleRay ray(localEnds[2 * i], localEnds[2 * i + 1], rays[i], *object);
                    for (MeshTriangle& t : triangles)
                        ray.processTriangle(t.corners, t.part, t.index);
                }
                break;
            }
            default:
                for (QueryRayCallback& r : rays) {
                    // Bullet wants transforms here, but for a ray just their origins matter.
                    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
                    from.setOrigin(r.m_rayFromWorld);
                    to.setOrigin(r.m_rayToWorld);
                    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), shape,
                                                    pose, r);
                }
                break;
            }
        }
        // Box hits were kept aside until now and are weighed against the others here.
        for (QueryRayCallback& r : rays)
            r.Finish();
    }

    /// A finished ray's closest hit, if any.
    bool Answer(const QueryRayCallback& callback, float length, RaycastHit& hit) const {
        if (!callback.hasHit()) return false;
        hit.point = FromBt(callback.m_hitPointWorld);
        hit.normal = FromBt(callback.m_hitNormalWorld);
        // A share of the ray's length: a fraction of 0.25 on a ray of 2 units is 0.5.
        hit.distance = callback.m_closestHitFraction * length;
        // For a body this is its first registered collider. It can be null when that collider is
        // about to be destroyed.
        hit.collider = Find(callback.m_collisionObject->getUserIndex());
        return true;
    }

    Collider* Find(int id) const {
        // A collider marked for destruction counts as gone already, so handlers and ray hits do
        // not receive it.
        auto it = byId.find(id);
        return it == byId.end() || it->second->destroyRequested() ? nullptr : it->second;
    }

    void ForgetPairs(int id) {
        // A forgotten pair sends no Exit. If the collider comes back it has a new id, and its
        // contacts begin with Enter.
        auto drop = [id](std::set<std::pair<int, int>>& pairs) {
            std::erase_if(pairs, [id](const auto& p) { return p.first == id || p.second == id; });
        };
        drop(touching);
        drop(overlapping);
    }
};

PhysicsWorld::PhysicsWorld() : state(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Makes the world on first use, and again after Reset has taken it away.
PhysicsWorld& PhysicsWorld::Instance() {
    auto& world = Current();
    if (!world) world.reset(new PhysicsWorld);
    return *world;
}

// For callers that must not bring a world into being, such as a destructor that just wants to
// leave one.
PhysicsWorld* PhysicsWorld::Existing() {
    return Current().get();
}

void PhysicsWorld::Reset() {
    auto& world = Current();
    if (!world) return;
    // Components still enabled move to the fresh world in the order they joined the old one, their
    // Bullet objects built anew (ids from 1 again), so a race built before or after the reset steps
    // the same way.
    const std::vector<Collider*> colliders = world->state->colliders;
    const std::vector<Rigidbody*> bodies = world->state->bodies;
    const std::vector<WheelCollider*> wheels = world->state->wheels;
    // The lists were copied because they go away here. Destroying the old world also clears each
    // component's `data`, so the new one builds it afresh.
    world.reset();
    // With nothing to carry over, the new world is left to be made on its next use.
    if (colliders.empty() && bodies.empty() && wheels.empty()) return;
    PhysicsWorld& fresh = Instance();
    for (Collider* c : colliders)
        fresh.Add(*c);
    for (Rigidbody* b : bodies) {
        // Otherwise a velocity set before the first build would be applied again in the new world.
        b->pendingVelocity = b->pendingAngularVelocity = Vector3::zero;
        fresh.Add(*b);
    }
    for (WheelCollider* w : wheels)
        fresh.Add(*w);
}

long PhysicsWorld::stepCount() const {
    return state->steps;
}

// The order is fixed. Colliders are built before bodies because they supply the shapes and mark
// the bodies to rebuild, and SyncBodies needs both. Wheels and drag act on the velocities before
// Bullet moves anything, and the scan reads the contacts that move produced.
void PhysicsWorld::Step(float dt) {
    Impl& s = *state;
    s.gravity = gravity;
    s.BuildColliders();
    s.BuildBodies();
    s.SyncBodies();
    // Counted afresh by SenseWheels for each body.
    for (Rigidbody* b : s.bodies)
        b->data->grounded = 0;
    // The wheels are sensed before any of them applies its forces, so each one knows how many of
    // its body's wheels stand on the ground.
    SenseWheels(dt);
    for (WheelCollider* w : s.wheels)
        if (w->body && w->body->data) w->Apply(dt, w->body->data->grounded);
    s.ApplyDrag(dt);
    // Taken after wheels and drag but before the contacts are solved, so handlers learn how fast
    // the two sides met and not how they parted.
    for (Rigidbody* b : s.bodies)
        b->data->velocityBefore = b->data->body->getLinearVelocity();
    s.world.stepSimulation(dt, 0, dt); // no substeps: exactly one internal step of dt
    ++s.steps;
    s.WritePoses();
    // Events that were not sent since the last step are dropped here.
    s.triggerEvents.clear();
    s.contactEvents.clear();
    s.Scan();
}

// Kept apart from Step so that handlers run when the step is finished and may add, remove or move
// things.
void PhysicsWorld::SendCallbacks() {
    state->Send();
}

void PhysicsWorld::SenseWheels(float dt) {
    Impl& s = *state;
    // The wheels of one body cast their rays together, grouped in the order the wheels joined; rays do
    // not see each other, so the grouping changes no answer.
    std::vector<WheelCollider*>& group = s.wheelGroup;
    std::vector<float>& lengths = s.wheelRayLengths;
    std::vector<QueryRayCallback>& rays = s.wheelRays;
    std::vector<bool>& done = s.wheelsSensed;
    done.assign(s.wheels.size(), false);
    // The owner is looked up once and then kept; removing that Rigidbody clears it, and the next
    // step looks again.
    for (WheelCollider* w : s.wheels)
        if (!w->body) w->body = w->GetComponentInParent<Rigidbody>();
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        Rigidbody* body = s.wheels[i]->body;
        // Skips wheels already sensed with an earlier one, and wheels whose body is missing or not
        // built.
        if (done[i] || !body || !body->data) continue;
        // The rays pass over the wheels' own body, so a wheel cannot stand on its own car.
        const btCollisionObject* skip = body->data->body.get();
        group.clear();
        lengths.clear();
        rays.clear();
        for (std::size_t j = i; j < s.wheels.size(); ++j) {
            WheelCollider* w = s.wheels[j];
            if (done[j] || w->body != body) continue;
            done[j] = true;
            w->AimRay();
            btVector3 from, to;
            float length = 0;
            // The ray points down, against `rayUp`. When it has no length or direction, the wheel
            // is told that it found no ground and takes no part in the cast.
            if (!Segment(w->rayOrigin, -w->rayUp, w->RayLength(), from, to, length)) {
                w->Sense(dt, nullptr);
                continue;
            }
            group.push_back(w);
            lengths.push_back(length);
            rays.emplace_back(from, to, skip);
        }
        s.CastTogether(rays);
        for (std::size_t k = 0; k < group.size(); ++k) {
            RaycastHit hit;
            // A null hit tells the wheel that there is nothing below it.
            group[k]->Sense(dt, s.Answer(rays[k], lengths[k], hit) ? &hit : nullptr);
        }
        // Done after the whole group has been sensed, and it includes wheels that had no usable
        // ray.
        for (std::size_t j = i; j < s.wheels.size(); ++j)
            if (s.wheels[j]->body == body && s.wheels[j]->isGrounded()) ++body->data->grounded;
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, const Rigidbody* ignore) {
    btVector3 from, to;
    float length = 0;
    if (!Segment(origin, direction, maxDistance, from, to, length)) return false;
    // A body that is not built yet has no object to skip, so nothing is left out.
    const btCollisionObject* skip = ignore && ignore->data ? ignore->data->body.get() : nullptr;
    QueryRayCallback callback(from, to, skip);
    // Meets what the last step built: a collider added since then is not hit until the next one.
    state->world.rayTest(from, to, callback);
    callback.Finish();
    return state->Answer(callback, length, hit);
}

void PhysicsWorld::Add(Collider& c) {
    assert(std::find(state->colliders.begin(), state->colliders.end(), &c) == state->colliders.end());
    state->colliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    auto& list = state->colliders;
    auto it = std::find(list.begin(), list.end(), &c);
    // Being called twice is expected, from OnDisable and then from the destructor.
    if (it == list.end()) return;
    list.erase(it);
    // The id and the owning body are needed before DropCollider deletes the data. The body has to
    // be rebuilt because its compound still points to this shape.
    if (c.data) {
        state->ForgetPairs(c.data->id);
        if (Rigidbody* b = Impl::BodyOf(c); b && b->data) state->bodiesToRebuild.insert(b);
    }
    state->DropCollider(c);
}

void PhysicsWorld::Add(Rigidbody& b) {
    // The body itself is built in the next Step.
    state->bodies.push_back(&b);
    // Its colliders were static until now: rebuild them into the body.
    for (Collider* c : state->colliders)
        if (&c->gameObject() == &b.gameObject() && c->data && !c->isTrigger && !c->staticOnly())
            state->DropCollider(*c);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    auto& list = state->bodies;
    auto it = std::find(list.begin(), list.end(), &b);
    if (it == list.end()) return;
    list.erase(it);
    // Its pointer must not stay in the set, where BuildBodies would find it after the component is
    // gone.
    state->bodiesToRebuild.erase(&b);
    // Each of these wheels looks for a body again in the next step.
    for (WheelCollider* w : state->wheels)
        if (w->body == &b) w->body = nullptr;
    if (b.data) state->ForgetPairs(b.data->id);
    // The body goes before its colliders, because its compound points to the shapes they own.
    state->DropBody(b);
    b.pendingVelocity = b.pendingAngularVelocity = Vector3::zero; // enabled again, it starts at rest
    // Its colliders become static ones.
    for (Collider* c : state->colliders)
        if (&c->gameObject() == &b.gameObject() && c->data && !c->data->object) state->DropCollider(*c);
}

void PhysicsWorld::Rebuild(Rigidbody& b) {
    // A body not yet built needs no mark, since the next Step builds it with its current values.
    if (b.data) state->bodiesToRebuild.insert(&b);
}

void PhysicsWorld::Add(WheelCollider& w) {
    state->wheels.push_back(&w);
}

void PhysicsWorld::Remove(WheelCollider& w) {
    // Erasing keeps the others in their order, and the wheels apply their forces in that order.
    std::erase(state->wheels, &w);
}

} // namespace platform
