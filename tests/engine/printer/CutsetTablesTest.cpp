// The printer's tables of a minimal-cutset set, on trees made by hand in a
// minimal-cutset manager: the corners that the end-to-end runs of the
// cutset commands do not reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/model/model_test_support.h"
#include "engine/printer/VORNPrinter.h"
#include "support/core/DRUVFileStream.h"

namespace {

class CutsetTablesTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    manager = new VORNMCSManager();
    printer = new VORNPrinter(nullptr);
    file_ = std::tmpfile();
    stream = new DRUVFileStream(false, file_);
  }
  void TearDown() override {
    delete stream;
    std::fclose(file_);
    delete printer;
    delete manager;
    ModelTest::TearDown();
  }

  // Entry i stands for the basic event of that name.
  void Entry(int index, const char* name, double p) {
    manager->SetEvent(index, Event(name));
    manager->SetProbability(index, p);
  }

  // Stores a cutset as the search does: down the tree by membership, then
  // the remaining indices expanded from the undeveloped leaf reached.
  void Insert(VORNMCSNode* root, std::vector<int> cutset) {
    VORNMCSNode* node = root;
    while (node->IsInternal()) {
      auto at = std::find(cutset.begin(), cutset.end(), node->GetIndex());
      if (at != cutset.end()) {
        cutset.erase(at);
        node = node->GetThenSon();
      } else {
        node = node->GetElseSon();
      }
    }
    ASSERT_TRUE(node->IsUndevelopedLeaf());
    for (int index : cutset) {
      VORNMCSNode* thenSon = nullptr;
      VORNMCSNode* elseSon = nullptr;
      manager->ExpandLeaf(node, index, thenSon, elseSon);
      node = thenSon;
    }
    manager->MuteLeaf(node, VORNMCSNode::MINIMAL_CUTSET_LEAF);
  }

  std::string Written() {
    stream->Flush();
    long size = std::ftell(file_);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(file_);
    text.resize(std::fread(text.data(), 1, text.size(), file_));
    return text;
  }

  VORNMCSManager* manager = nullptr;
  VORNPrinter* printer = nullptr;
  DRUVFileStream* stream = nullptr;

 private:
  FILE* file_ = nullptr;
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
