// The diagram store: one edge per function (reduction, complement edges
// with a regular high edge), the if-then-else identities, and the node
// budget, which stops a build with nothing created past it and a manager
// that works again once cleared; the collection, which keeps exactly the
// diagrams asked for and a store that still finds them.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/bdd/VORNBDDManager.h"
#include "support/core/DRUVMemoryManager.h"

namespace bddmanagertest {

using Edge = VORNBDDManager::Edge;
constexpr Edge ONE = VORNBDDManager::ONE;
constexpr Edge ZERO = VORNBDDManager::ZERO;

// The value of the edge's function with level i set to bit i of the mask.
bool Value(const VORNBDDManager& manager, Edge f, unsigned mask) {
  while (!VORNBDDManager::IsTerminal(f)) {
    std::uint32_t level = manager.GetLevel(f);
    f = (mask >> level) & 1u ? manager.GetHigh(f) : manager.GetLow(f);
  }
  return f == ONE;
}

// Every node of the arena is reduced and ordered, with a regular high edge,
// and no two nodes are the same triple.
void ExpectCanonicalArena(const VORNBDDManager& manager) {
  for (std::uint32_t i = 1; i < manager.GetNumberOfNodes(); ++i) {
    const VORNBDDManager::Node& node = manager.GetNode(i);
    EXPECT_FALSE(VORNBDDManager::IsComplemented(node.high)) << "node " << i;
    EXPECT_NE(node.high, node.low) << "node " << i;
    EXPECT_LT(node.level, manager.GetLevel(node.high)) << "node " << i;
    EXPECT_LT(node.level, manager.GetLevel(node.low)) << "node " << i;
    for (std::uint32_t j = 1; j < i; ++j) {
      const VORNBDDManager::Node& other = manager.GetNode(j);
      EXPECT_FALSE(other.level == node.level && other.high == node.high && other.low == node.low)
          << "nodes " << j << " and " << i;
    }
  }
}

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    manager = new VORNBDDManager(1u << 20);
  }
  void TearDown() override {
    delete manager;
    EXPECT_EQ(balance_, DRUVMemoryManager::GetAllocationBalance()) << "objects left alive";
  }
  // x0 xor x1 xor ... xor x(n-1).
  Edge Parity(int n) {
    Edge f = ZERO;
    for (int i = n; i-- > 0;) {
      Edge x = manager->Variable(static_cast<std::uint32_t>(i));
      f = manager->Ite(x, VORNBDDManager::Not(f), f);
    }
    return f;
  }

  VORNBDDManager* manager = nullptr;

 private:
  long balance_ = 0;
};

// Functions built in different ways meet on the same edge: the store is
// canonical, so equality of edges is equality of functions.
TEST_F(ManagerTest, EquivalentFormulasGiveTheSameEdge) {
  Edge x = manager->Variable(0);
  Edge y = manager->Variable(1);
  Edge z = manager->Variable(2);
  Edge notX = VORNBDDManager::Not(x);
  Edge notY = VORNBDDManager::Not(y);
  auto Or = [&](Edge a, Edge b) { return manager->Or(a, b); };
  auto And = [&](Edge a, Edge b) { return manager->And(a, b); };
  auto Not = VORNBDDManager::Not;

  EXPECT_EQ(And(x, y), And(y, x));
  EXPECT_EQ(And(x, y), Not(Or(notX, notY)));                   // De Morgan
  EXPECT_EQ(And(x, Or(y, z)), Or(And(x, y), And(x, z)));      // distribution
  EXPECT_EQ(Or(x, notX), ONE);
  EXPECT_EQ(And(x, notX), ZERO);
  EXPECT_EQ(Or(x, And(x, y)), x);                              // absorption
  // x xor y, three ways.
  Edge xorA = Or(And(x, notY), And(notX, y));
  Edge xorB = manager->Ite(x, notY, y);
  Edge xorC = Not(Or(And(x, y), And(notX, notY)));
  EXPECT_EQ(xorA, xorB);
  EXPECT_EQ(xorA, xorC);
  // A function and its complement share their node.
  EXPECT_EQ(VORNBDDManager::IndexOf(xorA), VORNBDDManager::IndexOf(Not(xorA)));
  std::uint32_t before = manager->GetNumberOfNodes();
  EXPECT_EQ(Or(And(x, notY), And(notX, y)), xorA);
  EXPECT_EQ(manager->GetNumberOfNodes(), before) << "a rebuilt function made new nodes";
  ExpectCanonicalArena(*manager);
}

// The identities of if-then-else that the operations rely on, on a
// non-trivial f, g and h.
TEST_F(ManagerTest, IteIdentities) {
  Edge x = manager->Variable(0);
  Edge y = manager->Variable(1);
  Edge z = manager->Variable(2);
  Edge f = manager->Or(x, y);
  Edge g = manager->Ite(y, z, x);
  Edge h = manager->And(VORNBDDManager::Not(x), z);
  auto Not = VORNBDDManager::Not;
  struct Identity {
    const char* name;
    Edge left;
    Edge right;
  };
  const std::vector<Identity> identities = {
      {"ite(1, g, h) = g", manager->Ite(ONE, g, h), g},
      {"ite(0, g, h) = h", manager->Ite(ZERO, g, h), h},
      {"ite(f, 1, 0) = f", manager->Ite(f, ONE, ZERO), f},
      {"ite(f, 0, 1) = not f", manager->Ite(f, ZERO, ONE), Not(f)},
      {"ite(f, g, g) = g", manager->Ite(f, g, g), g},
      {"ite(f, f, h) = f or h", manager->Ite(f, f, h), manager->Or(f, h)},
      {"ite(f, g, f) = f and g", manager->Ite(f, g, f), manager->And(f, g)},
      {"ite(not f, g, h) = ite(f, h, g)", manager->Ite(Not(f), g, h), manager->Ite(f, h, g)},
      {"not ite(f, g, h) = ite(f, not g, not h)", Not(manager->Ite(f, g, h)),
       manager->Ite(f, Not(g), Not(h))},
  };
  for (const Identity& identity : identities) {
    EXPECT_EQ(identity.left, identity.right) << identity.name;
  }
  // And the meaning of ite itself, on every assignment.
  Edge ite = manager->Ite(f, g, h);
  for (unsigned mask = 0; mask < 8; ++mask) {
    bool expected = Value(*manager, f, mask) ? Value(*manager, g, mask) : Value(*manager, h, mask);
    EXPECT_EQ(Value(*manager, ite, mask), expected) << "mask " << mask;
  }
  ExpectCanonicalArena(*manager);
}

// With complement edges, the parity of n variables needs one node per
// level: the two functions each level must offer, the parity of the levels
// below and its complement, are one node: n nodes plus the terminal, where
// a store without complements needs 2n - 1 nodes and two terminals.
TEST_F(ManagerTest, ComplementEdgesShareAFunctionWithItsNegation) {
  for (int n : {1, 2, 5, 12}) {
    manager->Clear();
    Edge parity = Parity(n);
    EXPECT_EQ(manager->CountNodes(parity), static_cast<std::uint32_t>(n) + 1) << n << " variables";
    for (unsigned mask = 0; mask < (1u << n); mask += 7) {
      EXPECT_EQ(Value(*manager, parity, mask), __builtin_popcount(mask) % 2 == 1) << mask;
    }
  }
}

// A build that would pass the budget creates nothing past it, answers ZERO
// from then on and raises the flag; Clear gives a working manager back.
TEST_F(ManagerTest, TheBudgetStopsTheBuildAndClearRecovers) {
  // x0 x10 or x1 x11 or ... or x9 x19, the first halves tested first: a
  // diagram of 2^11 - 1 nodes (see below), far over a budget of 100.
  manager->SetBudget(100);
  Edge f = ZERO;
  for (std::uint32_t i = 0; i < 10; ++i) {
    f = manager->Or(f, manager->And(manager->Variable(i), manager->Variable(i + 10)));
  }
  EXPECT_TRUE(manager->IsOverflowed());
  EXPECT_EQ(f, ZERO);
  EXPECT_LE(manager->GetNumberOfNodes(), 100u);
  EXPECT_EQ(manager->Or(manager->Variable(0), manager->Variable(1)), ZERO) << "answers after overflow";

  manager->Clear();
  EXPECT_FALSE(manager->IsOverflowed());
  EXPECT_EQ(manager->GetNumberOfNodes(), 1u);
  manager->SetBudget(1u << 20);
  Edge parity = Parity(8);
  EXPECT_FALSE(manager->IsOverflowed());
  EXPECT_EQ(manager->CountNodes(parity), 9u);
}

// A build cut short by the budget and run again from its start after the
// budget is raised (Resume) ends with the diagram and the arena of one build
// under the larger budget: what was made before the overflow is reused,
// nothing wrong was kept.
TEST_F(ManagerTest, ABuildResumedUnderALargerBudgetEndsAsOneBuild) {
  auto build = [&] {
    Edge f = ZERO;
    for (std::uint32_t i = 0; i < 10; ++i) {
      f = manager->Or(f, manager->And(manager->Variable(i), manager->Variable(i + 10)));
    }
    return f;
  };
  Edge whole = build();
  std::uint32_t arena = manager->GetNumberOfNodes();
  manager->Clear();
  for (std::uint32_t budget : {50u, 300u, 1000u, 1u << 20}) {
    manager->SetBudget(budget);
    manager->Resume();
    Edge f = build();
    if (budget < arena) {
      EXPECT_TRUE(manager->IsOverflowed()) << budget;
      continue;
    }
    EXPECT_FALSE(manager->IsOverflowed());
    EXPECT_EQ(f, whole);
    EXPECT_EQ(manager->GetNumberOfNodes(), arena);
    EXPECT_EQ(manager->CountNodes(f), (1u << 11) - 1);
  }
}

// The tables grow far past their first size and the diagram stays right:
// the interleaved sum of products above, now under a large budget, has
// exactly 2^(n+1) - 1 nodes with n pairs, the terminal included: at the
// level of x_i one node per subset S of the x_j (j < i) already true (the
// rest of the sum or the y_j of S), 2^i of them; at the level of y_j one
// per subset of the y_k (k > j) still needed with y_j, 2^(n-1-j) of them;
// these functions are monotone and not constant, so none is the complement
// of another.
TEST_F(ManagerTest, GrowingTablesKeepTheDiagramCanonical) {
  const std::uint32_t n = 12;
  Edge f = ZERO;
  for (std::uint32_t i = 0; i < n; ++i) {
    f = manager->Or(f, manager->And(manager->Variable(i), manager->Variable(i + n)));
  }
  ASSERT_FALSE(manager->IsOverflowed());
  for (unsigned mask : {0u, 1u | (1u << n), 0xfffu, 0xfff000u, (1u << 5) | (1u << (5 + n))}) {
    bool expected = false;
    for (std::uint32_t i = 0; i < n; ++i) expected = expected || (((mask >> i) & (mask >> (i + n)) & 1u) != 0);
    EXPECT_EQ(Value(*manager, f, mask), expected) << mask;
  }
  EXPECT_EQ(manager->CountNodes(f), (1u << (n + 1)) - 1);
}

// Collect keeps the nodes of the roots and nothing else, and leaves a store
// where the same functions are found again, not made twice. Kept: the sum
// of products above with 10 pairs (2^11 - 1 nodes, terminal included), as a
// complement edge, and the parity of x0..x7 (one node per level, 8, plus
// the terminal). They share only the terminal: the sum's functions are
// monotone and not constant, the parity's are not monotone but x7 alone, and
// no node of the sum is x7 alone (each of its level-7 nodes still needs a y).
// Dropped: the partial sums of the fold and a conjunction on levels 20..29.
TEST_F(ManagerTest, CollectKeepsExactlyTheRootsDiagrams) {
  auto sum = [&] {
    Edge f = ZERO;
    for (std::uint32_t i = 0; i < 10; ++i) {
      f = manager->Or(f, manager->And(manager->Variable(i), manager->Variable(i + 10)));
    }
    return f;
  };
  Edge f = sum();
  Edge junk = ONE;
  for (std::uint32_t i = 20; i < 30; ++i) junk = manager->And(junk, manager->Variable(i));
  Edge parity = Parity(8);
  std::uint32_t made = manager->GetNumberOfNodesMadeSinceClear();
  ASSERT_GT(manager->GetNumberOfNodes(), (1u << 11) + 8u + 10u) << "the fold left garbage";

  std::vector<Edge> roots = {VORNBDDManager::Not(f), parity, ONE, ZERO};
  manager->Collect(roots);
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(manager->GetNumberOfNodes(), (1u << 11) - 1 + 8u);
  EXPECT_EQ(roots[2], ONE);
  EXPECT_EQ(roots[3], ZERO);
  EXPECT_TRUE(VORNBDDManager::IsComplemented(roots[0]));
  ExpectCanonicalArena(*manager);
  for (unsigned mask : {0u, 1u | (1u << 10), 0x3ffu, 0xffc00u, 0x55u | (1u << 12), 0xffu}) {
    bool product = false;
    bool odd = false;
    for (std::uint32_t i = 0; i < 10; ++i) product = product || (((mask >> i) & (mask >> (i + 10)) & 1u) != 0);
    for (std::uint32_t i = 0; i < 8; ++i) odd = odd != (((mask >> i) & 1u) != 0);
    EXPECT_EQ(Value(*manager, roots[0], mask), !product) << mask;
    EXPECT_EQ(Value(*manager, roots[1], mask), odd) << mask;
  }
  EXPECT_EQ(manager->CountNodes(roots[0]), (1u << 11) - 1);
  EXPECT_EQ(manager->CountNodes(roots[1]), 9u);
  EXPECT_EQ(manager->GetNumberOfNodesMadeSinceClear(), made) << "a collection makes nothing";

  // Built again from scratch: the same edges, and only the dropped partial
  // sums made anew.
  EXPECT_EQ(sum(), VORNBDDManager::Not(roots[0]));
  EXPECT_EQ(Parity(8), roots[1]);
  EXPECT_EQ(manager->CountNodes(roots[0]), (1u << 11) - 1);
  ExpectCanonicalArena(*manager);
}

}  // namespace bddmanagertest
