#pragma once

// The narrow phase's common record and the dispatch of a body pair by shape kinds.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct PhysicsWorld;

enum PhysicsContactKind : int32_t {
    PHYSICS_CONTACT_PLANE = 1,
    PHYSICS_CONTACT_BODY = 2,
    PHYSICS_CONTACT_STATIC_FACE = 3,
};

// One contact, written from the first body's side.
struct PhysicsContact {
    float depth;        // penetration; set by the plane and static-face tests only
    Vec3 normal;        // unit, from the other party toward the first body
    Vec3 point;         // world
    int32_t otherKind;  // PhysicsContactKind
    int32_t otherIndex; // plane index, body list index, or static face tag
};

using PhysicsContactList = LinkedList<PhysicsContact>;

// A new node at the end, payload uncleared.
PhysicsContact& physicsAppendContact(PhysicsContactList& list);
// Empties the list as listFreeAllNodes does; the calling thread keeps the nodes for its next appends.
void physicsClearContacts(PhysicsContactList& list);
ListNode<PhysicsContact>* physicsContactAt(PhysicsContactList& list, int32_t i);

// Mode 0 tests only (no list is touched, nothing is allocated); mode 1 appends contacts to the
// thread's list and returns 1 when it appended any. first and second are body list positions, thread
// 0..31. A pair whose shape kinds have no route, or an index or thread out of range, gives 0.
int32_t physicsCollideBodyPair(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread);

// Both bodies listed and the thread in range: the public pair routines answer 0 otherwise.
bool physicsPairArgumentsValid(const PhysicsWorld* world, int32_t first, int32_t second, int32_t thread);

// A routine run with the two bodies in opposite roles: contacts it appended after `countBefore` get
// their normals negated and name `second`.
void physicsFlipAppendedContacts(PhysicsContactList& list, int32_t countBefore, int32_t second);
