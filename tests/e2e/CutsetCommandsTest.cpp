// End-to-end runs of the commands that build minimal cutsets and quantify
// them: the progress report of the build, the top-event probability, the
// importance factors, the cutset listing and its orders and occurrences,
// the walk and system tables, and the errors of these commands. Each case
// runs the engine program in a fresh working directory and compares
// standard output, standard error, exit status and files exactly; every
// figure was worked out by hand from the models (see the fixtures'
// comments).

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "SanitizedShare.h"
#include "e2e/E2ECase.h"

namespace cutset_commands_test {

using vorntest::E2ECase;
using vorntest::Error;
using vorntest::ErrorAt;
using vorntest::ModelAndScript;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;

// The running time of a walk cannot be known in advance: a file whose
// last line is "seconds" with a time in the timer's form (whole seconds,
// a point and two digits of hundredths) has that time replaced by
// "<seconds>". A time in any other form is left to fail the comparison.
std::string MaskRunningTime(const std::string& text) {
  static const std::regex kTime("(\nseconds\t)[0-9]+\\.[0-9][0-9]\n$");
  return std::regex_replace(text, kTime, "$1<seconds>\n");
}

// Progress reports.
const std::string kCutsetsReport =
    "Top-Event top\n"
    "  #Gates      3\n"
    "  #BE         4\n"
    "  #Modules    0\n";
// G's system holds H and G (two equations) over a, b and c; the top's
// holds one equation over G and d.
const std::string kModuleReport =
    "Module G\n"
    "  #Gates      2\n"
    "  #BE         3\n"
    "  #MCS        2\n"
    "  probability 0.05\n"
    "  pmax(MCS)   0.03\n"
    "Top-Event top\n"
    "  #Gates      1\n"
    "  #BE         2\n"
    "  #Modules    1\n";

// top := or(e, not f): with every input false the top is true, so its only
// minimal cutset is the empty one. both := and(e, f) has one cutset of
// order 2.
const std::string kNegation =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"e\"/>"
    "<not><basic-event name=\"f\"/></not></or></define-gate>\n"
    "  <define-gate name=\"both\"><and><basic-event name=\"e\"/><basic-event name=\"f\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"e\"><float value=\"0.1\"/></define-basic-event>\n"
    "  <define-basic-event name=\"f\"><float value=\"0.2\"/></define-basic-event>\n"
    "</open-psa>\n";

// Three cutsets {b}, {c}, {a}, found in the order of the children; b and a
// are equally probable.
const std::string kTies =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"b\"/><basic-event name=\"c\"/>"
    "<basic-event name=\"a\"/></or></define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.25\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.25\"/></define-basic-event>\n"
    "  <define-basic-event name=\"c\"><float value=\"0.5\"/></define-basic-event>\n"
    "</open-psa>\n";

// N is a module of top (it shares nothing), but top uses it negated: not N
// holds when e and f are both true, so the cutsets are {u} and {e, f}. As
// an input standing for its own cutsets, N would read false with nothing
// true, and top would hold with the empty cutset.
const std::string kNegatedModule =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><not><gate name=\"N\"/></not>"
    "<basic-event name=\"u\"/></or></define-gate>\n"
    "  <define-gate name=\"N\"><or><not><basic-event name=\"e\"/></not>"
    "<not><basic-event name=\"f\"/></not></or></define-gate>\n"
    "  <define-basic-event name=\"u\"><float value=\"0.1\"/></define-basic-event>\n"
    "  <define-basic-event name=\"e\"><float value=\"0.2\"/></define-basic-event>\n"
    "  <define-basic-event name=\"f\"><float value=\"0.3\"/></define-basic-event>\n"
    "</open-psa>\n";

// Built first, "first" numbers w 1 and z 2; "second" then gives a the
// index 3, so z comes before a by index and after it by name.
const std::string kIndices =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"first\"><or><basic-event name=\"w\"/><basic-event name=\"z\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"second\"><and><basic-event name=\"z\"/><basic-event name=\"a\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.5\"/></define-basic-event>\n"
    "  <define-basic-event name=\"w\"><float value=\"0.1\"/></define-basic-event>\n"
    "  <define-basic-event name=\"z\"><float value=\"0.2\"/></define-basic-event>\n"
    "</open-psa>\n";

// The walk of cutsets.xml without cutoff. The top's "or" is resolved by
// choosing G1 (which forces b then a: {a, b}), then G2 (c then a, which
// forces b false: {a, c}); G2 false forces d: {d}. Two choices, six unit
// propagations, eleven assignments.
std::string CutsetsWalk(int stored) {
  return "Model\n"
         "top-event\ttop\n"
         "#gates\t3\n"
         "#basic-events\t4\n"
         "#modules\t0\n"
         "\n"
         "Cutoff\n"
         "maximum-order\t2147483647\n"
         "minimum-probability\t0\n"
         "\n"
         "Choices\n"
         "#unit\t6\n"
         "#cutoff\t0\n"
         "#branching\t2\n"
         "\n"
         "Branches\n"
         "#dead-ends\t0\n"
         "#cutoffs\t0\n"
         "#non-minimal-cutsets\t0\n"
         "#minimal-cutsets\t" +
         std::to_string(stored) +
         "\n"
         "\n"
         "Assignments\n"
         "#assignments\t11\n"
         "name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
         "a\t2\t0.1\t0.1\t2\n"
         "b\t1\t0.2\t0.2\t2\n"
         "G1\t1\t0.2\t1\t2\n"
         "c\t1\t0.3\t0.3\t1\n"
         "G2\t1\t0.3\t1\t2\n"
         "d\t1\t0.05\t0.05\t1\n"
         "top\t0\t0.3\t1\t1\n"
         "\n"
         "Running Times\n"
         "seconds\t<seconds>\n";
}

// The ten importance flags, in the order of the columns.
const char* const kImportanceFlags[] = {
    "print-number-of-occurrences",      "print-probability",
    "print-conditional-probability-1",  "print-conditional-probability-0",
    "print-marginal-importance-factor", "print-critical-importance-factor",
    "print-diagnosis-importance-factor", "print-risk-achievement-worth",
    "print-risk-reduction-worth",       "print-Fussel-Vesely-importance-factor",
};

// Every importance flag as an attribute with that value.
std::string ImportanceAttributes(const std::string& value) {
  std::string text;
  for (const char* flag : kImportanceFlags) text += std::string(" ") + flag + "=\"" + value + "\"";
  return text;
}

// Every importance flag as an option child with that value.
std::string ImportanceOptions(const std::string& value) {
  std::string text;
  for (const char* flag : kImportanceFlags) {
    text += std::string("<option name=\"") + flag + "\" value=\"" + value + "\"/>";
  }
  return text;
}

const std::string kAllImportanceColumns =
    "basic-event\toccurrences\tPr\tPr|1\tPr|0\tMIF\tCIF\tDIF\tRAW\tRRW\tFV\n";

// e fails at the rate 0.01: p(e) = 1 - exp(-t / 100), 0 at the start and
// 0.632121 at t = 100; p(f) = 0.5.
const std::string kTimed =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"e\"/><basic-event name=\"f\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"e\"><exponential><float value=\"0.01\"/><mission-time/>"
    "</exponential></define-basic-event>\n"
    "  <define-basic-event name=\"f\"><float value=\"0.5\"/></define-basic-event>\n"
    "</open-psa>\n";

// Two cutsets that cannot occur.
const std::string kImpossible =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0\"/></define-basic-event>\n"
    "</open-psa>\n";

std::vector<E2ECase> Cases() {
  std::vector<E2ECase> cases = {
      // P = 0.02 + 0.03 + 0.05 = 0.1. Events are numbered in the name order
      // of the top system's inputs: a, b, c, d. Variables follow the post-
      // order of the cone: a, b, G1, c, G2, d, top; after the walk every
      // value is false again.
      {.name = "TablesOfATreeWithoutModules",
       .files =
           {{"s.xml",
             Script(
                 "cutsets.xml",
                 "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                 "  <compute>\n"
                 "    <probability top-event=\"top\" mission-time=\"10\" output=\"p.txt\"/>\n"
                 "    <orders top-event=\"top\" output=\"co.txt\"/>\n"
                 "  </compute>\n"
                 "  <print>\n"
                 "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
                 "    <orders top-event=\"top\" output=\"o.txt\"/>\n"
                 "    <numbers-of-occurrences top-event=\"top\" output=\"n.txt\"/>\n"
                 "    <walk-statistics output=\"w.txt\"/>\n"
                 "    <system-statistics top-event=\"top\" handle=\"system\" output=\"s.txt\"/>\n"
                 "    <occurrences-of-variables top-event=\"top\" handle=\"system\" "
                 "output=\"ov.txt\"/>\n"
                 "    <values-of-variables top-event=\"top\" handle=\"system\" "
                 "output=\"vv.txt\"/>\n"
                 "  </print>\n")}},
       .out = kCutsetsReport + "bye\n",
       .produced = {{"p.txt", "top-event\tmission-time\tprobability\ntop\t10\t0.1\n"},
                    {"co.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"o.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"m.txt", "1\t0.05\t0.5\td\n2\t0.03\t0.3\ta\tc\n3\t0.02\t0.2\ta\tb\n"},
                    {"n.txt", "event\t#occurrences\na\t2\nb\t1\nc\t1\nd\t1\ntotal\t5\n"},
                    {"w.txt", CutsetsWalk(3)},
                    {"s.txt", "#gates\t3\n#basic-events\t4\n"},
                    {"ov.txt",
                     "occurrences\na\t2\tG1\tG2\nb\t1\tG1\nG1\t1\ttop\nc\t1\tG2\nG2\t1\ttop\n"
                     "d\t1\ttop\ntop\t0\n"},
                    {"vv.txt",
                     "values-of-variables\na\t0\nb\t0\nG1\t0\nc\t0\nG2\t0\nd\t0\ntop\t0\n"}}},
      // P = 0.1; M(a) = p(b) + p(c) = 0.5, M(b) = M(c) = p(a) = 0.1,
      // M(d) = 1. For c: Pr|1 = 0.1 - 0.03 + 0.1 = 0.17, Pr|0 = 0.07,
      // CIF = FV = 0.3, DIF = 0.3 * 0.17 / 0.1 = 0.51, RAW = 1.7,
      // RRW = 0.1 / 0.07.
      {.name = "ImportanceFactorsUnderEachSetOfFlags",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                         "  <compute>\n"
                         "    <importance-factors top-event=\"top\" output=\"default.txt\"/>\n"
                         "    <importance-factors top-event=\"top\" output=\"on.txt\"" +
                             ImportanceAttributes("on") +
                             "/>\n"
                             "    <importance-factors top-event=\"top\" output=\"off.txt\">" +
                             ImportanceOptions("off") +
                             "</importance-factors>\n"
                             "  </compute>\n")}},
       .out = kCutsetsReport + "bye\n",
       .produced =
           {{"default.txt",
             "top-event\tmission-time\tprobability\ntop\t0\t0.1\n"
             "basic-event\toccurrences\tPr\tMIF\tCIF\tDIF\tRAW\tRRW\n"
             "a\t2\t0.1\t0.5\t0.5\t0.55\t5.5\t2\n"
             "b\t1\t0.2\t0.1\t0.2\t0.36\t1.8\t1.25\n"
             "c\t1\t0.3\t0.1\t0.3\t0.51\t1.7\t1.42857\n"
             "d\t1\t0.05\t1\t0.5\t0.525\t10.5\t2\n"},
            {"on.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.1\n" +
                           kAllImportanceColumns +
                           "a\t2\t0.1\t0.55\t0.05\t0.5\t0.5\t0.55\t5.5\t2\t0.5\n"
                           "b\t1\t0.2\t0.18\t0.08\t0.1\t0.2\t0.36\t1.8\t1.25\t0.2\n"
                           "c\t1\t0.3\t0.17\t0.07\t0.1\t0.3\t0.51\t1.7\t1.42857\t0.3\n"
                           "d\t1\t0.05\t1.05\t0.05\t1\t0.5\t0.525\t10.5\t2\t0.5\n"},
            {"off.txt",
             "top-event\tmission-time\tprobability\ntop\t0\t0.1\nbasic-event\na\nb\nc\nd\n"}}},
      {.name = "CutsetColumnsFollowTheirFlags",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                         "  <print>\n"
                         "    <minimal-cutsets top-event=\"top\" output=\"order.txt\""
                         " print-minimal-cutset-rank=\"off\" print-minimal-cutset-order=\"on\""
                         " print-minimal-cutset-probability=\"off\"/>\n"
                         "    <minimal-cutsets top-event=\"top\" output=\"names.txt\">"
                         "<option name=\"print-minimal-cutset-rank\" value=\"off\"/>"
                         "<option name=\"print-minimal-cutset-probability\" value=\"off\"/>"
                         "<option name=\"print-minimal-cutset-contribution\" value=\"off\"/>"
                         "</minimal-cutsets>\n"
                         "  </print>\n")}},
       .out = kCutsetsReport + "bye\n",
       .produced = {{"order.txt", "1\t0.5\td\n2\t0.3\ta\tc\n2\t0.2\ta\tb\n"},
                    {"names.txt", "d\na\tc\na\tb\n"}}},
      // The system handle made by the first child is reused by the second.
      // Entries: a 1, b 2, c 3 from G's system, then G 4 and d 5 from the
      // top's. The walk is the top system's: top := or(G, d), G chosen
      // first ({G}), then d forced ({d}); G carries the module's highest
      // cutset probability.
      {.name = "TablesOfATreeWithAModule",
       .files =
           {{"s.xml",
             Script("module.xml",
                    "  <build><system top-event=\"top\"/><minimal-cutsets "
                    "top-event=\"top\"/></build>\n"
                    "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"
                    "  <print>\n"
                    "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
                    "    <minimal-cutsets top-event=\"G\" output=\"mG.txt\"/>\n"
                    "    <orders top-event=\"top\" output=\"o.txt\"/>\n"
                    "    <numbers-of-occurrences top-event=\"top\" output=\"n.txt\"/>\n"
                    "    <system-statistics top-event=\"G\" handle=\"system\" output=\"sG.txt\"/>\n"
                    "    <walk-statistics output=\"w.txt\"/>\n"
                    "  </print>\n")}},
       .out = kModuleReport + "bye\n",
       .produced = {{"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.55\n"},
                    {"m.txt",
                     "1\t0.5\t0.909091\td\n2\t0.03\t0.0545455\ta\tc\n3\t0.02\t0.0363636\ta\tb\n"},
                    {"mG.txt", "1\t0.03\t0.6\ta\tc\n2\t0.02\t0.4\ta\tb\n"},
                    {"o.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"n.txt", "event\t#occurrences\na\t2\nb\t1\nc\t1\nG\t0\nd\t1\ntotal\t5\n"},
                    {"sG.txt", "#gates\t2\n#basic-events\t3\n"},
                    {"w.txt",
                     "Model\ntop-event\ttop\n#gates\t1\n#basic-events\t2\n#modules\t1\n\n"
                     "Cutoff\nmaximum-order\t2147483647\nminimum-probability\t0\n\n"
                     "Choices\n#unit\t1\n#cutoff\t0\n#branching\t1\n\n"
                     "Branches\n#dead-ends\t0\n#cutoffs\t0\n#non-minimal-cutsets\t0\n#minimal-"
                     "cutsets\t2\n\n"
                     "Assignments\n#assignments\t4\n"
                     "name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
                     "G\t1\t0.03\t0.03\t2\nd\t1\t0.5\t0.5\t1\ntop\t0\t0.5\t1\t1\n\n"
                     "Running Times\nseconds\t<seconds>\n"}}},
      // The second search walks exactly like the first and finds each
      // cutset already in the tree.
      {.name = "BuildingTwiceKeepsEachCutsetOnce",
       .files = {{"s.xml",
                  Script(
                      "cutsets.xml",
                      "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                      "  <print><orders top-event=\"top\" output=\"o1.txt\"/></print>\n"
                      "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                      "  <print>\n"
                      "    <orders top-event=\"top\" output=\"o2.txt\"/>\n"
                      "    <walk-statistics output=\"w.txt\"/>\n"
                      "  </print>\n"
                      "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n")}},
       .out = kCutsetsReport + kCutsetsReport + "bye\n",
       .produced = {{"o1.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"o2.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"w.txt", CutsetsWalk(0)},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.1\n"}}},
      // The kept cutsets are over basic events, the new search's over the
      // module variable G: G's cutsets must not be added again.
      {.name = "BuildingTwiceWithAModuleKeepsEachCutsetOnce",
       .files = {{"s.xml",
                  Script(
                      "module.xml",
                      "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                      "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                      "  <print>\n"
                      "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
                      "    <minimal-cutsets top-event=\"G\" output=\"mG.txt\"/>\n"
                      "    <orders top-event=\"top\" output=\"o.txt\"/>\n"
                      "  </print>\n"
                      "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n")}},
       .out = kModuleReport + kModuleReport + "bye\n",
       .produced = {{"m.txt",
                     "1\t0.5\t0.909091\td\n2\t0.03\t0.0545455\ta\tc\n3\t0.02\t0.0363636\ta\tb\n"},
                    {"mG.txt", "1\t0.03\t0.6\ta\tc\n2\t0.02\t0.4\ta\tb\n"},
                    {"o.txt", "order\t#MCS\n1\t1\n2\t2\ntotal\t3\n"},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.55\n"}}},
      // A first build limited to order 1 keeps {d} only (G's cutsets are
      // of order 2); the second adds G's two cutsets and nothing else.
      {.name = "ARebuildWithoutCutoffAddsTheMissingCutsets",
       .files =
           {{"s.xml",
             Script("module.xml",
                    "  <build><minimal-cutsets top-event=\"top\" maximum-order=\"1\"/></build>\n"
                    "  <print><minimal-cutsets top-event=\"top\" output=\"m1.txt\"/></print>\n"
                    "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                    "  <print><minimal-cutsets top-event=\"top\" output=\"m2.txt\"/></print>\n")}},
       .out =
           "Module G\n  #Gates      2\n  #BE         3\n  #MCS        0\n  probability 0\n"
           "  pmax(MCS)   0\nTop-Event top\n  #Gates      1\n  #BE         2\n  #Modules    1\n" +
           kModuleReport + "bye\n",
       .produced = {{"m1.txt", "1\t0.5\t1\td\n"},
                    {"m2.txt",
                     "1\t0.5\t0.909091\td\n2\t0.03\t0.0545455\ta\tc\n3\t0.02\t0.0363636\ta\tb\n"}}},
      // The search meets no choice: the top's "or" already holds a possibly
      // true literal, so the empty cutset is stored at the root. f occurs
      // negated in the top's equation, and the top is true under the walk's
      // valuation (every input false).
      {.name = "TheEmptyCutsetAlone",
       .files = ModelAndScript(
           kNegation,
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <print>\n"
           "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
           "    <orders top-event=\"top\" output=\"o.txt\"/>\n"
           "    <occurrences-of-variables top-event=\"top\" handle=\"system\" "
           "output=\"ov.txt\"/>\n"
           "    <values-of-variables top-event=\"top\" handle=\"system\" "
           "output=\"vv.txt\"/>\n"
           "  </print>\n"
           "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .produced = {{"m.txt", ""},
                    {"o.txt", "order\t#MCS\n0\t1\ntotal\t1\n"},
                    {"ov.txt", "occurrences\ne\t1\ttop\nf\t1\t-top\ntop\t0\n"},
                    {"vv.txt", "values-of-variables\ne\t0\nf\t0\ntop\t1\n"},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t1\n"}}},
      // The negated module is developed in the top's system: two equations
      // over u, e and f, no module variable. P = 0.1 + 0.06.
      {.name = "NegatedModuleIsDevelopedInPlace",
       .files = ModelAndScript(
           kNegatedModule,
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <print><minimal-cutsets top-event=\"top\" output=\"m.txt\"/></print>\n"
           "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"),
       .out = "Top-Event top\n  #Gates      2\n  #BE         3\n  #Modules    0\nbye\n",
       .produced = {{"m.txt", "1\t0.1\t0.625\tu\n2\t0.06\t0.375\te\tf\n"},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.16\n"}}},
      // both := and(e, f) forces f then e; e would be the second element of
      // an order-1 cutoff, so the only branch is pruned. With P = 0 every
      // guarded factor is 0, and Pr|1 = M = 0.
      {.name = "EveryCutsetCutOff",
       .files = ModelAndScript(
           kNegation,
           "  <build><minimal-cutsets top-event=\"both\" maximum-order=\"1\"/></build>\n"
           "  <print>\n"
           "    <minimal-cutsets top-event=\"both\" output=\"m.txt\"/>\n"
           "    <orders top-event=\"both\" output=\"o.txt\"/>\n"
           "    <walk-statistics output=\"w.txt\"/>\n"
           "  </print>\n"
           "  <compute><importance-factors top-event=\"both\" output=\"i.txt\"" +
               ImportanceAttributes("on") + "/></compute>\n"),
       .out = "Top-Event both\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .err = vorntest::WarningAt(4, "<minimal-cutsets top-event=\"both\" maximum-order=\"1\" />",
                                  "The cutoff (maximum order 1) removed every minimal cutset of "
                                  "both at mission time 0: its probability reads 0\n"),
       .produced = {{"m.txt", ""},
                    {"o.txt", "order\t#MCS\ntotal\t0\n"},
                    {"w.txt",
                     "Model\ntop-event\tboth\n#gates\t1\n#basic-events\t2\n#modules\t0\n\n"
                     "Cutoff\nmaximum-order\t1\nminimum-probability\t0\n\n"
                     "Choices\n#unit\t2\n#cutoff\t0\n#branching\t0\n\n"
                     "Branches\n#dead-ends\t0\n#cutoffs\t1\n#non-minimal-cutsets\t0\n#minimal-"
                     "cutsets\t0\n\n"
                     "Assignments\n#assignments\t2\n"
                     "name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
                     "e\t1\t0.1\t0.1\t0\nf\t1\t0.2\t0.2\t1\nboth\t0\t0.2\t1\t1\n\n"
                     "Running Times\nseconds\t<seconds>\n"},
                    {"i.txt", "top-event\tmission-time\tprobability\nboth\t0\t0\n" +
                                  kAllImportanceColumns +
                                  "e\t0\t0.1\t0\t0\t0\t0\t0\t0\t0\t0\n"
                                  "f\t0\t0.2\t0\t0\t0\t0\t0\t0\t0\t0\n"}}},
      // {a, b} (0.02) falls below 0.025: a is refused when it would join b,
      // one pruned branch. P = 0.08; b is in no cutset (M = 0, RAW = RRW = 1,
      // DIF = p). For d: Pr|1 = 0.08 - 0.05 + 1 = 1.03, RRW = 0.08 / 0.03.
      {.name = "MinimumProbability",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\" "
                         "minimum-probability=\"0.025\"/></build>\n"
                         "  <print>\n"
                         "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
                         "    <orders top-event=\"top\" output=\"o.txt\"/>\n"
                         "    <walk-statistics output=\"w.txt\"/>\n"
                         "  </print>\n"
                         "  <compute><importance-factors top-event=\"top\" output=\"i.txt\"" +
                             ImportanceAttributes("on") + "/></compute>\n")}},
       .out = kCutsetsReport + "bye\n",
       .produced =
           {{"m.txt", "1\t0.05\t0.625\td\n2\t0.03\t0.375\ta\tc\n"},
            {"o.txt", "order\t#MCS\n1\t1\n2\t1\ntotal\t2\n"},
            {"w.txt",
             "Model\ntop-event\ttop\n#gates\t3\n#basic-events\t4\n#modules\t0\n\n"
             "Cutoff\nmaximum-order\t2147483647\nminimum-probability\t0.025\n\n"
             "Choices\n#unit\t6\n#cutoff\t0\n#branching\t2\n\n"
             "Branches\n#dead-ends\t0\n#cutoffs\t1\n#non-minimal-cutsets\t0\n#minimal-"
             "cutsets\t2\n\n"
             "Assignments\n#assignments\t10\n"
             "name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
             "a\t2\t0.1\t0.1\t1\nb\t1\t0.2\t0.2\t2\nG1\t1\t0.2\t1\t2\nc\t1\t0.3\t0.3\t1\n"
             "G2\t1\t0.3\t1\t2\nd\t1\t0.05\t0.05\t1\ntop\t0\t0.3\t1\t1\n\n"
             "Running Times\nseconds\t<seconds>\n"},
            {"i.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.08\n" +
                          kAllImportanceColumns +
                          "a\t1\t0.1\t0.35\t0.05\t0.3\t0.375\t0.4375\t4.375\t1.6\t0.375\n"
                          "b\t0\t0.2\t0.08\t0.08\t0\t0\t0.2\t1\t1\t0\n"
                          "c\t1\t0.3\t0.15\t0.05\t0.1\t0.375\t0.5625\t1.875\t1.6\t0.375\n"
                          "d\t1\t0.05\t1.03\t0.03\t1\t0.625\t0.64375\t12.875\t2.66667\t0.625\n"}}},
      // Both "and" gates are pruned at their second element; only {d}
      // remains.
      {.name = "MaximumOrder",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\">"
                         "<option name=\"maximum-order\" value=\"1\"/></minimal-cutsets></build>\n"
                         "  <print>\n"
                         "    <minimal-cutsets top-event=\"top\" output=\"m.txt\"/>\n"
                         "    <walk-statistics output=\"w.txt\"/>\n"
                         "  </print>\n")}},
       .out = kCutsetsReport + "bye\n",
       .produced = {{"m.txt", "1\t0.05\t1\td\n"},
                    {"w.txt",
                     "Model\ntop-event\ttop\n#gates\t3\n#basic-events\t4\n#modules\t0\n\n"
                     "Cutoff\nmaximum-order\t1\nminimum-probability\t0\n\n"
                     "Choices\n#unit\t5\n#cutoff\t0\n#branching\t2\n\n"
                     "Branches\n#dead-ends\t0\n#cutoffs\t2\n#non-minimal-cutsets\t0\n#minimal-"
                     "cutsets\t1\n\n"
                     "Assignments\n#assignments\t8\n"
                     "name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments\n"
                     "a\t2\t0.1\t0.1\t0\nb\t1\t0.2\t0.2\t1\nG1\t1\t0.2\t1\t2\nc\t1\t0.3\t0.3\t1\n"
                     "G2\t1\t0.3\t1\t2\nd\t1\t0.05\t0.05\t1\ntop\t0\t0.3\t1\t1\n\n"
                     "Running Times\nseconds\t<seconds>\n"}}},
      // {b} and {a} weigh the same and keep the order in which the walk
      // found them, not the order of their names.
      {.name = "EqualProbabilitiesKeepTheOrderOfTheWalk",
       .files = ModelAndScript(
           kTies,
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <print><minimal-cutsets top-event=\"top\" output=\"m.txt\"/></print>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         3\n  #Modules    0\nbye\n",
       .produced = {{"m.txt", "1\t0.5\t0.5\tc\n2\t0.25\t0.25\tb\n3\t0.25\t0.25\ta\n"}}},
      // The cutset lists its names in name order; the occurrences table
      // goes by index and shows w, which is in no cutset of "second".
      {.name = "NamesInNameOrderOccurrencesInIndexOrder",
       .files =
           ModelAndScript(kIndices,
                          "  <build><minimal-cutsets top-event=\"first\"/></build>\n"
                          "  <build><minimal-cutsets top-event=\"second\"/></build>\n"
                          "  <print>\n"
                          "    <minimal-cutsets top-event=\"second\" output=\"m.txt\"/>\n"
                          "    <numbers-of-occurrences top-event=\"second\" output=\"n.txt\"/>\n"
                          "  </print>\n"),
       .out = "Top-Event first\n  #Gates      1\n  #BE         2\n  #Modules    0\n"
              "Top-Event second\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .produced = {{"m.txt", "1\t0.1\t1\ta\tz\n"},
                    {"n.txt", "event\t#occurrences\nw\t0\nz\t1\na\t1\ntotal\t2\n"}}},
      // Each command computes the probabilities at its own mission time:
      // at t = 100 the sum 1.13212 is kept whole for the contributions
      // and written 1 as the top-event probability.
      {.name = "ProbabilitiesAtTheMissionTimeOfEachCommand",
       .files =
           {{"m.xml", kTimed},
            {"s.xml",
             Script(
                 "m.xml",
                 "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                 "  <print>\n"
                 "    <minimal-cutsets top-event=\"top\" output=\"m0.txt\"/>\n"
                 "    <minimal-cutsets top-event=\"top\" mission-time=\"100\" "
                 "output=\"m100.txt\"/>\n"
                 "  </print>\n"
                 "  <compute>\n"
                 "    <probability top-event=\"top\" output=\"p0.txt\"/>\n"
                 "    <probability top-event=\"top\" mission-time=\"100\" output=\"p100.txt\"/>\n"
                 "  </compute>\n")}},
       .out = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .produced = {{"m0.txt", "1\t0.5\t1\tf\n2\t0\t0\te\n"},
                    {"m100.txt", "1\t0.632121\t0.558351\te\n2\t0.5\t0.441649\tf\n"},
                    {"p0.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.5\n"},
                    {"p100.txt", "top-event\tmission-time\tprobability\ntop\t100\t1\n"}}},
      // Cutsets of probability 0 are kept; with a sum of 0 every
      // contribution is 0.
      {.name = "CutsetsThatCannotOccur",
       .files = ModelAndScript(
           kImpossible,
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <print><minimal-cutsets top-event=\"top\" output=\"m.txt\"/></print>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .produced = {{"m.txt", "1\t0\t0\ta\n2\t0\t0\tb\n"}}},
      {.name = "WalkStatisticsBeforeAnySearch",
       .files = {{"s.xml",
                  Script("cutsets.xml", "  <print><walk-statistics output=\"w.txt\"/></print>\n")}},
       .out = "bye\n",
       .produced = {{"w.txt",
                     "Model\ntop-event\t?\n#gates\t0\n#basic-events\t0\n#modules\t0\n\n"
                     "Cutoff\nmaximum-order\t0\nminimum-probability\t0\n\n"
                     "Choices\n#unit\t0\n#cutoff\t0\n#branching\t0\n\n"
                     "Branches\n#dead-ends\t0\n#cutoffs\t0\n#non-minimal-cutsets\t0\n#minimal-"
                     "cutsets\t0\n\n"
                     "Assignments\n#assignments\t0\nname\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#"
                     "assignments\n\n"
                     "Running Times\nseconds\t0.0\n"}}},
      // test loads probabilities into a system handle and leaves its output
      // file empty; the default handle is the cutsets'.
      {.name = "TestNeedsASystemHandle",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                         "  <test top-event=\"top\" handle=\"system\" output=\"t1.txt\"/>\n"
                         "  <test top-event=\"top\" output=\"t2.txt\"/>\n")}},
       .out = kCutsetsReport + "bye\n",
       .err = ErrorAt(6, "<test top-event=\"top\" output=\"t2.txt\" />", "Unsuitable handle MCS\n"),
       .status = 1,
       .produced = {{"t1.txt", ""}},
       .absent = {"t2.txt"}},
      // The system is built before the handles are compared; nothing is
      // searched and the script stops.
      {.name = "CutsetsInTheSystemHandle",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\" handle=\"system\"/></build>\n"
                         "  <print><options output=\"never.txt\"/></print>\n")}},
       .out = "bye\n",
       .err = Error("System and MCS handles cannot be the same.\n"),
       .status = 1,
       .absent = {"never.txt"}},
      {.name = "ASystemHandleNamedLikeTheCutsets",
       .files = {{"s.xml", Script("cutsets.xml",
                                  "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                                  "  <build><minimal-cutsets top-event=\"top\" "
                                  "system-handle=\"MCS\" handle=\"other\"/>"
                                  "</build>\n")}},
       .out = kCutsetsReport + "bye\n",
       .err = Error("Source handle for module top is not a system\n"),
       .status = 1},
      {.name = "UnknownBuildChildEndsTheBuild",
       .files = {{"s.xml", Script("cutsets.xml",
                                  "  <build><minimal-cutsets top-event=\"top\"/><frob/>"
                                  "<minimal-cutsets top-event=\"top\"/></build>\n")}},
       .out = kCutsetsReport + "bye\n",
       .err = ErrorAt(4, "<frob />", "Not a build command option\n"),
       .status = 1},
      // The cutoff is read before anything is rewritten or searched.
      {.name = "MaximumOrderThatIsNotAnInteger",
       .files =
           {{"s.xml",
             Script(
                 "cutsets.xml",
                 "  <build><minimal-cutsets top-event=\"top\" maximum-order=\"two\"/></build>\n")}},
       .out = "bye\n",
       .err = ErrorAt(4, "<minimal-cutsets top-event=\"top\" maximum-order=\"two\" />",
                      "An integer was expected: two\n"),
       .status = 1},
      // A flag is read after the output is opened: the file is left empty.
      {.name = "CutsetFlagThatIsNotOnOrOff",
       .files = {{"s.xml", Script("cutsets.xml",
                                  "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                                  "  <print><minimal-cutsets top-event=\"top\" output=\"m.txt\""
                                  " print-minimal-cutset-rank=\"maybe\"/></print>\n")}},
       .out = kCutsetsReport + "bye\n",
       .err = ErrorAt(5,
                      "<minimal-cutsets top-event=\"top\" output=\"m.txt\""
                      " print-minimal-cutset-rank=\"maybe\" />",
                      "On/off value was expected: maybe\n"),
       .status = 1,
       .produced = {{"m.txt", ""}}},
      {.name = "ImportanceFlagThatIsNotOnOrOff",
       .files = {{"s.xml",
                  Script("cutsets.xml",
                         "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                         "  <compute><importance-factors top-event=\"top\" output=\"i.txt\">\n"
                         "    <option name=\"print-risk-reduction-worth\" value=\"true\"/>\n"
                         "  </importance-factors></compute>\n")}},
       .out = kCutsetsReport + "bye\n",
       .err = ErrorAt(5,
                      "<importance-factors top-event=\"top\" output=\"i.txt\" >\n"
                      "  <option name=\"print-risk-reduction-worth\" value=\"true\" />\n"
                      "</importance-factors>",
                      "On/off value was expected: true\n"),
       .status = 1,
       .produced = {{"i.txt", ""}}},
  };

  // Each command on a handle of the wrong kind fails before opening its
  // output.
  struct Unsuitable {
    const char* command;
    const char* sub;
    const char* handle;
  };
  const Unsuitable unsuitable[] = {
      {"compute", "probability", "system"},    {"compute", "importance-factors", "system"},
      {"compute", "orders", "system"},         {"print", "minimal-cutsets", "system"},
      {"print", "orders", "system"},           {"print", "numbers-of-occurrences", "system"},
      {"print", "system-statistics", "MCS"},   {"print", "occurrences-of-variables", "MCS"},
      {"print", "values-of-variables", "MCS"},
  };
  for (const Unsuitable& u : unsuitable) {
    std::string element = std::string("<") + u.sub + " top-event=\"top\" handle=\"" + u.handle +
                          "\" output=\"x.txt\" />";
    std::string name = std::string("UnsuitableHandleFor_") + u.command + "_" + u.sub;
    for (char& c : name) {
      if (c == '-') c = '_';
    }
    cases.push_back(
        {.name = name,
         .files = {{"s.xml",
                    Script("cutsets.xml",
                           "  <build><minimal-cutsets top-event=\"top\"/></build>\n  <" +
                               std::string(u.command) + ">" + element + "</" + u.command + ">\n")}},
         .out = kCutsetsReport + "bye\n",
         .err = ErrorAt(5, element, std::string("Unsuitable handle ") + u.handle + "\n"),
         .status = 1,
         .absent = {"x.txt"}});
  }
  // Every case runs next to both fixtures, and the running time of its
  // walk tables is masked.
  for (E2ECase& c : cases) {
    c.files.emplace("cutsets.xml", vorntest::ReadFixture("cutsets.xml"));
    c.files.emplace("module.xml", vorntest::ReadFixture("module.xml"));
    c.mask = MaskRunningTime;
  }
  return cases;
}

class CutsetCommandsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(CutsetCommandsTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, CutsetCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace cutset_commands_test

namespace cutset_commands_test {

// The analysis of the examples runs without error and writes its tables:
// the module both-trains-fail is an and over two "or" gates over the two
// pumps, the two check valves and the pumps' common cause event, whose five
// cutsets are reported first; the top is an "or" over the module and the
// discharge valve.
TEST(CutsetCommandsExample, TheAnalysisRunsCleanly) {
  ScratchDirectory work;
  ProgramResult result = vorntest::RunExample(work, {"analysis.xml", "cooling.xml"});
  std::regex report(
      "Module both-trains-fail\n  #Gates      3\n  #BE         5\n  #MCS        5\n"
      "  probability 0\\.[0-9]+\n  pmax\\(MCS\\)   0\\.[0-9]+\n"
      "Top-Event loss-of-cooling\n  #Gates      1\n  #BE         2\n  #Modules    1\nbye\n");
  EXPECT_TRUE(std::regex_match(result.out, report)) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // Six cutsets: the five of the module and the discharge valve alone.
  std::string cutsets = work.Read("analysis-cutsets.txt");
  EXPECT_EQ(std::count(cutsets.begin(), cutsets.end(), '\n'), 6);
  EXPECT_EQ(work.Read("analysis-orders.txt"), "order\t#MCS\n1\t2\n2\t4\ntotal\t6\n");
  EXPECT_TRUE(work.Has("analysis-probability.txt"));
  EXPECT_TRUE(work.Has("analysis-importance.txt"));
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace cutset_commands_test

namespace cutset_commands_test {

// One "and" over 200,000 basic events: a single cutset of that order. The
// walks of the cutset tree recurse once per element of a cutset, which
// overflowed the usual 8 MB stack; building the system and the search
// handle the width without going quadratic. The events have no
// distribution, so the build gives them probability 0 and says so: the
// first thirty names in name order (the order of the raw strings), then
// the count of the others.
TEST(CutsetCommandsWide, ACutsetOfTwoHundredThousandEvents) {
  constexpr int kEvents = 200000;
  std::string model = kHead + "<open-psa>\n<define-gate name=\"top\"><and>\n";
  for (int i = 0; i < kEvents; ++i) model += "<basic-event name=\"e" + std::to_string(i) + "\"/>\n";
  model += "</and></define-gate>\n</open-psa>\n";
  ScratchDirectory work;
  work.Write("m.xml", model);
  work.Write("s.xml",
             Script("m.xml",
                    "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                    "  <compute><orders top-event=\"top\" output=\"o.txt\"/>"
                    "<importance-factors top-event=\"top\" output=\"i.txt\"/></compute>\n"
                    "  <print><minimal-cutsets top-event=\"top\" output=\"c.txt\"/></print>\n"));
  ProgramResult result =
      vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
  EXPECT_EQ(result.out,
            "Top-Event top\n  #Gates      1\n  #BE         200000\n  #Modules    0\nbye\n");
  std::vector<std::string> names;
  for (int i = 0; i < kEvents; ++i) names.push_back("e" + std::to_string(i));
  std::sort(names.begin(), names.end());
  std::string lines;
  for (int i = 0; i < 30; ++i) {
    lines += "Undefined basic event " + names[i] + ": its probability is taken as 0\n";
  }
  lines += "... and " + std::to_string(kEvents - 30) + " more undefined names\n";
  EXPECT_EQ(result.err, vorntest::Warning(lines));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(work.Read("o.txt"), "order\t#MCS\n200000\t1\ntotal\t1\n");
  std::string cutsets = work.Read("c.txt");
  EXPECT_EQ(std::count(cutsets.begin(), cutsets.end(), '\n'), 1);
  EXPECT_EQ(cutsets.rfind("1\t0\t0\te0\te1\te10\t", 0), 0u) << cutsets.substr(0, 40);
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

// Tall and wide trees of one-element cutsets, known in closed form, at
// sizes where rewriting or searching them took time quadratic in their
// size (minutes to hours): merging each gate of a chain into its parent,
// choosing each input of a wide "or" by a scan from its first literal,
// scanning the resolved equations of a chain at every branch, installing
// each cutset along the chain's height to check its minimality, storing
// each cutset by walking the else-chain of those stored before it. Each
// event is a cutset of its own, and the top-event probability is the sum
// of the events' probabilities. The sanitizer build takes a quarter of each
// size: the walks are the same, only the time would be longer.
struct OneElementTree {
  const char* name;
  std::string model;
  int cutsets;
  double probability;
};

// A chain of n "or" gates, each over the next gate and an event of its own
// (probability 1e-9), and with `shared`, over one event s (1e-6) that
// every gate refers to, so that each gate is merged into the top.
OneElementTree Chain(const char* name, int n, bool shared) {
  std::string model = kHead + "<open-psa>\n";
  for (int i = 0; i < n; ++i) {
    model += "<define-gate name=\"" + (i == 0 ? std::string("top") : "g" + std::to_string(i)) +
             "\"><or>";
    if (i + 1 < n) model += "<gate name=\"g" + std::to_string(i + 1) + "\"/>";
    model += "<basic-event name=\"e" + std::to_string(i) + "\"/>";
    if (shared) model += "<basic-event name=\"s\"/>";
    model += "</or></define-gate>\n";
  }
  for (int i = 0; i < n; ++i) {
    model += "<define-basic-event name=\"e" + std::to_string(i) +
             "\"><float value=\"1e-9\"/></define-basic-event>\n";
  }
  if (shared) model += "<define-basic-event name=\"s\"><float value=\"1e-6\"/></define-basic-event>\n";
  model += "</open-psa>\n";
  return {name, model, shared ? n + 1 : n, n * 1e-9 + (shared ? 1e-6 : 0)};
}

// An "or" over n events of probability 1e-9.
OneElementTree WideOr(const char* name, int n) {
  std::string model = kHead + "<open-psa>\n<define-gate name=\"top\"><or>\n";
  for (int i = 0; i < n; ++i) model += "<basic-event name=\"e" + std::to_string(i) + "\"/>\n";
  model += "</or></define-gate>\n";
  for (int i = 0; i < n; ++i) {
    model += "<define-basic-event name=\"e" + std::to_string(i) +
             "\"><float value=\"1e-9\"/></define-basic-event>\n";
  }
  model += "</open-psa>\n";
  return {name, model, n, n * 1e-9};
}

TEST(CutsetCommandsWide, TallAndWideTreesOfOneElementCutsets) {
  const OneElementTree trees[] = {
      Chain("chain sharing one event", vorntest::Share(20000), true),
      Chain("chain of singletons", vorntest::Share(50000), false),
      WideOr("wide or", vorntest::Share(100000)),
  };
  for (const OneElementTree& tree : trees) {
    SCOPED_TRACE(tree.name);
    ScratchDirectory work;
    work.Write("m.xml", tree.model);
    work.Write("s.xml",
               Script("m.xml",
                      "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                      "  <compute><probability top-event=\"top\" output=\"p.txt\"/>"
                      "<orders top-event=\"top\" output=\"o.txt\"/></compute>\n"
                      "  <print><minimal-cutsets top-event=\"top\" output=\"c.txt\"/></print>\n"));
    ProgramResult result =
        vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    std::string n = std::to_string(tree.cutsets);
    EXPECT_EQ(work.Read("o.txt"), "order\t#MCS\n1\t" + n + "\ntotal\t" + n + "\n");
    std::string cutsets = work.Read("c.txt");
    EXPECT_EQ(std::count(cutsets.begin(), cutsets.end(), '\n'), tree.cutsets);
    std::string probability = work.Read("p.txt");
    ASSERT_EQ(probability.rfind("top-event\tmission-time\tprobability\ntop\t0\t", 0), 0u)
        << probability;
    double value = std::stod(probability.substr(probability.rfind('\t') + 1));
    EXPECT_NEAR(value, tree.probability, 1e-5 * tree.probability) << probability;
    EXPECT_FALSE(work.Has("druv-dump.txt"));
  }
}

}  // namespace cutset_commands_test
