/*
 * Works on the foot point, which is the object's position less baseOffset, and adds the offset
 * back when writing the transform. Move walks the mesh, then alternates obstacle pushes with fresh
 * walks from the starting point. With no NavMesh it takes the flat target, and obstacles still
 * push.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

void NavMeshAgent::Move(Vec3 offset) {
    if (!isActiveAndEnabled()) return;
    NavMesh* nav = world().Find<NavMesh>();
    const Vec3 from = transform().position() - Vec3(0, baseOffset, 0);
    Vec3 target = from + Vec3(offset.x, 0.0f, offset.z);
    Vec3 to = nav ? nav->MoveAlongSurface(from, target) : target;
    // Obstacles: push out, then walk again to the pushed point so it stays on the mesh.
    const NavObstacles* obstacles = world().Find<NavObstacles>();
    for (int pass = 0; obstacles && pass < 2; ++pass) {
        bool pushed = false;
        for (const NavMeshObstacle* o : obstacles->live()) {
            // PushOut stands left of || so that it runs for every obstacle, even after one has
            // pushed.
            pushed = o->PushOut(to, radius, height) || pushed;
        }
        if (!pushed) break;
        if (nav) to = nav->MoveAlongSurface(from, to);
    }
    // Compared on x and z only, since the mesh sets the height: wanting 1 along x and getting 0.6
    // counts as blocked.
    const Vec3 wanted = target - from, got = to - from;
    blocked_ = glm::length(Vec2(wanted.x - got.x, wanted.z - got.z)) > 1e-4f;
    transform().SetPosition(to + Vec3(0, baseOffset, 0));
}

bool NavMeshAgent::Warp(Vec3 position) {
    NavMesh* nav = world().Find<NavMesh>();
    Vec3 p = position;
    const bool found = nav && nav->SamplePosition(position, Vec3(2.0f, height, 2.0f), &p);
    transform().SetPosition(p + Vec3(0, baseOffset, 0));
    return found;
}

}  // namespace engine
