// The printer's tables of a minimal-cutset set, on trees made by hand in a
// minimal-cutset manager: the corners that the end-to-end runs of the
// cutset commands do not reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/mcs/mcs_test_support.h"
#include "engine/printer/printer_test_support.h"

namespace {

class CutsetTablesTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    manager = new VORNMCSManager();
  }
  void TearDown() override {
    delete manager;
    PrinterTest::TearDown();
  }

  // Entry i stands for the basic event of that name.
  void Entry(int index, const char* name, double p) {
    manager->SetEvent(index, Event(name));
    manager->SetProbability(index, p);
  }

  void Insert(VORNMCSNode* root, std::vector<int> cutset) {
    InsertCutset(manager, root, std::move(cutset));
  }


  VORNMCSManager* manager = nullptr;
};

TEST_F(CutsetTablesTest, OrdersWithoutCutsetsHaveNoLine) {
  Entry(1, "a", 0.1);
  Entry(2, "b", 0.2);
  Entry(3, "c", 0.3);
  Entry(4, "d", 0.4);
  VORNMCSSet set(manager, manager->NewUndevelopedLeaf());
  Insert(set.GetRootNode(), {4});
  Insert(set.GetRootNode(), {1, 2, 3});
  printer->PrintOrdersOfMinimalCutsets(&set, stream);
  EXPECT_EQ(Written(), "order\t#MCS\n1\t1\n3\t1\ntotal\t2\n");
}

// Names are sorted by their bytes, capitals first, whatever the indices
// and the path; the weights the listing sets are cleared afterwards.
TEST_F(CutsetTablesTest, CutsetNamesInByteOrder) {
  Entry(1, "a", 0.5);
  Entry(2, "B", 0.5);
  Entry(3, "C", 0.1);
  VORNMCSSet set(manager, manager->NewUndevelopedLeaf());
  Insert(set.GetRootNode(), {1, 2, 3});
  printer->SetFlag(VORNPrinter::MINIMAL_CUTSET_RANK, false);
  printer->SetFlag(VORNPrinter::MINIMAL_CUTSET_ORDER, true);
  printer->SetFlag(VORNPrinter::MINIMAL_CUTSET_PROBABILITY, true);
  printer->SetFlag(VORNPrinter::MINIMAL_CUTSET_CONTRIBUTION, false);
  printer->PrintMinimalCutsets(&set, stream);
  EXPECT_EQ(Written(), "3\t0.025\tB\tC\ta\n");
  VORNMCSNode* leaf = set.GetRootNode()->GetThenSon()->GetThenSon()->GetThenSon();
  ASSERT_TRUE(leaf->IsMinimalCutsetLeaf());
  EXPECT_EQ(leaf->GetWeight(), 0);
}

// Indices whose entry has no event are left out; events of the manager
// that are in no cutset of the set count 0.
TEST_F(CutsetTablesTest, OccurrencesGoByIndexOverTheEventsOfTheManager) {
  Entry(1, "z", 0.1);
  manager->SetProbability(2, 0.5);
  Entry(3, "a", 0.3);
  Entry(4, "m", 0.3);
  Entry(5, "b", 0.3);
  VORNMCSSet set(manager, manager->NewUndevelopedLeaf());
  Insert(set.GetRootNode(), {3, 1});
  Insert(set.GetRootNode(), {4, 1});
  printer->PrintNumberOfOccurrencesOfVariablesInMinimalCutsets(&set, stream);
  EXPECT_EQ(Written(), "event\t#occurrences\nz\t2\na\t1\nm\t1\nb\t0\ntotal\t4\n");
}

}  // namespace
