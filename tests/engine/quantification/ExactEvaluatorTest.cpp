// The exact method on a system handle with a module: the diagrams follow a
// module's system when a later build replaces it (the figures of the new
// system, not those kept from the old one), a module without system is a
// failure naming it, and the leaf indices address the events of the
// diagrams only. Expected values are closed forms.

#include <gtest/gtest.h>

#include <vector>

#include "engine/mcs/mcs_test_support.h"
#include "engine/quantification/VORNExactEvaluator.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"

namespace {

class ExactEvaluatorTest : public McsTest {
 protected:
  // top := or(G, d) with the module G := and(a, b); p = 0.1, 0.2, 0.5.
  VORNEvent* BuildTree() {
    Basic("a", 0.1);
    Basic("b", 0.2);
    Basic("d", 0.5);
    module_ = Gate("G", And({Ref("a"), Ref("b")}));
    MarkModule(module_);
    VORNEvent* top = Gate("top", Or({Ref(module_), Ref("d")}));
    BuildSystem(top, true);
    return top;
  }
  VORNEvent* module_ = nullptr;
};

TEST_F(ExactEvaluatorTest, FollowsAModuleWhoseSystemIsBuiltAgain) {
  VORNEvent* top = BuildTree();
  VORNHandle* handle = top->GetHandle("S");
  handle->UseProbabilityMethod(VORNHandle::EXACT);
  VORNExactEvaluator* exact = handle->GetExactEvaluator();
  ASSERT_NE(exact, nullptr);
  int error = 0;
  exact->Prepare(error, 1000);
  ASSERT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(handle->GetProbabilityAnalysis()->Compute(0), 1 - 0.5 * (1 - 0.1 * 0.2));

  // d, a and b are leaves; the module and the top are not.
  std::vector<int> indices;
  for (const char* name : {"a", "b", "d"}) {
    indices.push_back(exact->GetLeafIndex(model->LookForEvent(name)));
  }
  EXPECT_EQ(exact->GetLeafIndex(module_), -1);
  EXPECT_EQ(exact->GetLeafIndex(top), -1);
  EXPECT_EQ(exact->GetNumberOfLeafIndices(), 3);
  for (int index : indices) EXPECT_TRUE(index >= 0 && index < 3);
  EXPECT_NE(indices[0], indices[1]);
  EXPECT_NE(indices[0], indices[2]);
  EXPECT_NE(indices[1], indices[2]);

  // G becomes or(a, b) and only its system is built again: the top's
  // diagram reads the new module, 1 - 0.5 (1 - (1 - 0.9 * 0.8)).
  module_->SetDefinition(Or({Ref("a"), Ref("b")}));
  MarkModule(module_);
  BuildSystem(module_, true);
  exact->Prepare(error, 1000);
  ASSERT_EQ(error, 0);
  EXPECT_DOUBLE_EQ(handle->GetProbabilityAnalysis()->Compute(0), 1 - 0.5 * 0.9 * 0.8);

  // Without its system, the module is named, with no node reached.
  module_->DeleteHandle("S");
  exact->Prepare(error, 1000);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(exact->GetFailedModule(), module_);
  EXPECT_EQ(exact->GetFailedNodes(), 0u);
  EXPECT_FALSE(exact->IsPrepared());
  EXPECT_EQ(handle->GetProbabilityAnalysis()->Compute(0), 0);
}

}  // namespace
