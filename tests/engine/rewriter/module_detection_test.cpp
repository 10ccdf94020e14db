// Module detection: the dates of the two walks, the classification, the
// modules report and the gathering of modules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rewriter/VORNModuleRecord.h"
#include "rewriter_test_support.h"

namespace vornrewritertest {
namespace {

struct Dates {
  const char* event;
  int first, second, last, lowest, highest;
};

class ModuleDetectionTest : public RewriterTest {
 protected:
  void Detect(const char* tree) {
    Read(tree);
    int error = 0;
    rewriter->DetectModules(error, model, Ev("top"));
    EXPECT_EQ(error, 0);
  }
  bool IsModule(const char* name) { return VORNModuleRecord::IsModuleEvent(Ev(name)); }
  void ExpectDates(const std::vector<Dates>& table) {
    for (const Dates& d : table) {
      VORNModuleRecord* record = VORNModuleRecord::GetRecord(Ev(d.event));
      ASSERT_NE(record, nullptr) << d.event;
      EXPECT_EQ(record->GetFirstDate(), d.first) << d.event;
      EXPECT_EQ(record->GetSecondDate(), d.second) << d.event;
      EXPECT_EQ(record->GetLastDate(), d.last) << d.event;
      EXPECT_EQ(record->GetLowestDate(), d.lowest) << d.event;
      EXPECT_EQ(record->GetHighestDate(), d.highest) << d.event;
    }
  }
};

// d is reached again from the top after E's walk has ended.
TEST_F(ModuleDetectionTest, AnEventReachedAgainFromOutsideBreaksTheModule) {
  Detect("top := and(E, d); E := or(d, x)");
  ExpectDates({{"top", 1, 9, 9, 1, 8},
               {"E", 2, 7, 7, 2, 8},
               {"d", 3, 4, 8, 3, 4},
               {"x", 5, 6, 6, 5, 6}});
  EXPECT_FALSE(IsModule("E"));
  EXPECT_TRUE(IsModule("top"));
  // The record of a basic event says module; the event is never one.
  EXPECT_TRUE(VORNModuleRecord::GetRecord(Ev("x"))->IsModule());
  EXPECT_FALSE(IsModule("x"));
  EXPECT_FALSE(rewriter->_IsModule(Ev("x")));
}

TEST_F(ModuleDetectionTest, Classification) {
  struct Case {
    const char* tree;
    std::vector<const char*> modules;
    std::vector<const char*> others;
  };
  const Case cases[] = {
      {"top := and(E, y); E := or(a, b)", {"top", "E"}, {}},
      {"top := or(E, F); E := and(a, s); F := and(b, s)", {"top"}, {"E", "F"}},
      // An event first met before the gate, under a sibling.
      {"top := or(F, E); F := and(s, c); E := and(a, s)", {"top"}, {"E", "F"}},
      // A shared gate below a module keeps its parent a module.
      {"top := or(M, z); M := and(E, F); E := or(a, S); F := or(b, S); S := and(c, d)",
       {"top", "M", "S"},
       {"E", "F"}},
      // A gate defined by a reference to a shared event.
      {"top := or(A, s); A := s", {"top"}, {"A"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Detect(c.tree);
    for (const char* name : c.modules) EXPECT_TRUE(IsModule(name)) << c.tree << ": " << name;
    for (const char* name : c.others) EXPECT_FALSE(IsModule(name)) << c.tree << ": " << name;
    EXPECT_TRUE(NoTraceLeft()) << c.tree;
  }
}

TEST_F(ModuleDetectionTest, DetectingAgainGivesTheSameDates) {
  Detect("top := or(E, F, G); E := and(a, s); F := and(b, s); G := or(c, d)");
  std::vector<Dates> before;
  for (const char* name : {"top", "E", "F", "G", "a", "b", "c", "d", "s"}) {
    VORNModuleRecord* r = VORNModuleRecord::GetRecord(Ev(name));
    before.push_back({name, r->GetFirstDate(), r->GetSecondDate(), r->GetLastDate(),
                      r->GetLowestDate(), r->GetHighestDate()});
  }
  int error = 0;
  rewriter->DetectModules(error, model, Ev("top"));
  ExpectDates(before);
  EXPECT_TRUE(IsModule("G"));
  EXPECT_FALSE(IsModule("E"));
}

TEST_F(ModuleDetectionTest, RecordsOnlyWhereDetectionWent) {
  VORNModuleRecord fresh;
  EXPECT_FALSE(fresh.IsDated());
  EXPECT_FALSE(fresh.IsUpdated());
  EXPECT_TRUE(fresh.IsModule());

  Detect("top := or(a, b); other := and(a, c)");
  EXPECT_EQ(VORNModuleRecord::GetRecord(Ev("other")), nullptr);
  EXPECT_EQ(VORNModuleRecord::GetRecord(Ev("c")), nullptr);
  // A gate made after the detection has no record: not a module for the
  // rest of the engine, while the rewriter's own test gives it a fresh one.
  VORNEvent* late = rewriter->GenerateGate(model);
  late->SetDefinition(model->NewAnd(nullptr));
  EXPECT_FALSE(VORNModuleRecord::IsModuleEvent(late));
  EXPECT_TRUE(rewriter->_IsModule(late));
  EXPECT_NE(VORNModuleRecord::GetRecord(late), nullptr);
}

// Dates: top 1-17; M 2-7 over a 3-4, b 5-6; G 8-15 over c 9-10, d 11-12 and
// s 13-14, which the top reaches again at 16.
TEST_F(ModuleDetectionTest, ModulesReport) {
  Detect("top := or(M, G, s); M := and(a, b); G := and(c, d, s)");
  CapturedStream out;
  VORNRewriter::PrintModules(Ev("top"), out.Stream());
  EXPECT_EQ(out.Text(),
            "module\tM\t2\t7\t7\t2\t6\t6\n"
            "parent\tG\t2\t3\n"
            "--\tc\td\n"
            "basic-events\t5\n"
            "gates\t3\n"
            "modules\t1\n");
}

TEST_F(ModuleDetectionTest, ReportWithoutDetectionOnlyCounts) {
  Read("top := or(M, s); M := and(a, b)");
  CapturedStream out;
  VORNRewriter::PrintModules(Ev("top"), out.Stream());
  EXPECT_EQ(out.Text(), "basic-events\t3\ngates\t2\nmodules\t0\n");
}

// G is not a module (s is shared with the top); its children M1, M2 are
// modules and gather under a new gate, s stays.
TEST_F(ModuleDetectionTest, ModularizeGathersModulesOfGatesThatAreNotModules) {
  Read("top := or(G, s); G := and(M1, s, M2); M1 := or(a, b); M2 := or(c, d)");
  int error = 0;
  rewriter->Modularize(error, model, Ev("top"));
  EXPECT_EQ(Def("G"), "and(s, XB1)");
  EXPECT_EQ(Def("XB1"), "and(M1, M2)");
  EXPECT_EQ(Def("top"), "or(G, s)");
}

TEST_F(ModuleDetectionTest, ModularizeUnderANandGathersWithAnAnd) {
  Read("top := or(G, s); G := nand(a, s, b)");
  int error = 0;
  rewriter->Modularize(error, model, Ev("top"));
  EXPECT_EQ(Def("G"), "nand(s, XB1)");
  EXPECT_EQ(Def("XB1"), "and(a, b)");
}

}  // namespace
}  // namespace vornrewritertest
