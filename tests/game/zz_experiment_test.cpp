/*
 * Prints how far and how high the ball travels for each pairing of ball mass and strike strength.
 * Each pairing builds a fresh match, gives the ball to a pinned player facing +x, and strikes it.
 * Nothing is asserted; the printed table is the result.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "platform/physics/rigidbody.h"
using namespace football;
using engine::Vec3;
TEST(ZZExperiment, BallTravel) {
  for (float mass : {2.0f, 1.5f, 1.25f})
  for (float strength : {12.f, 20.f, 24.f, 30.f, 40.f, -20.f}) {
    test::MatchScene match;
    match.KeepPlayersStill();
    match.Step(40);
    BallController::instance->rigidbody->setMass(mass);
    PlayerController* p = match.P("A_6");
    p->Body()->setKinematic(true);
    p->transform().setPosition(Vec3(-40, 0, -20));
    p->transform().LookAt(Vec3(0, 0, -20));
    test::RunningScene::Give(p);
    match.Step(120);
    // The negative strength only selects the kick; its size is never passed on.
    if (strength > 0) BallController::SetPass(strength); else BallController::SetKick();
    Vec3 start = BallController::GetPosition();
    printf("m%.2f strength %.0f:", mass, strength);
    for (int i = 1; i <= 360; ++i) {
      match.Step();
      // Samples every 30 steps: i = 30 prints t0.5, i = 240 prints t4.0, eight in all.
      if (i % 30 == 0 && i <= 240) {
        Vec3 b = BallController::GetPosition();
        printf(" t%.1f d%.1f h%.2f |", i / 60.0, b.x - start.x, b.y);
      }
    }
    printf("\n");
  }
}
