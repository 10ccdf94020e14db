// The code is built in floors, and an include may only point to the
// including file's own floor or to a floor below it:
//
//   support < model < rewriter < reader, mcs < bdd < quantification
//           < printer < interpreter < programs
//
// reader and mcs stand side by side on one level: both sit on the rewriter
// (the reader builds parse trees of the rewriter, the system builder reads
// its module records), and neither may include the other. The decision
// diagrams (bdd) are made from the systems of mcs and quantified above
// them. Within a floor
// (every folder of support/ is one floor) any include is fine. The
// stand-alone cut-set quantifier (programs/zelk) links nothing of the
// engine nor of the support library: it includes only its own folder, and
// no other code includes it.
//
// Every #include "..." line of the .h and .cpp files under support/,
// engine/ and programs/ is checked, and every #include <...> of a path in
// those folders; a quoted include that names no floor (a path relative to
// the including file, for instance) is reported as well, since the check
// could not place it. bench/, tests/ and fuzz/ are not checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace layering_test {

namespace fs = std::filesystem;

// A floor and its level; floors of one level may not include each other.
struct Floor {
  std::string name;
  int level;
};

// The floor of a path relative to the source tree ("engine/mcs/X.h"), or
// nothing when the path lies on no floor.
std::optional<Floor> FloorOf(const std::string& path) {
  static const std::vector<Floor> engineFloors = {
      {"model", 1},          {"rewriter", 2}, {"reader", 3},      {"mcs", 3},
      {"bdd", 4},            {"quantification", 5}, {"printer", 6}, {"interpreter", 7},
  };
  if (path.rfind("support/", 0) == 0) return Floor{"support", 0};
  if (path.rfind("programs/zelk/", 0) == 0) return Floor{"zelk", -1};
  if (path.rfind("programs/", 0) == 0) return Floor{"programs", 8};
  for (const Floor& floor : engineFloors) {
    if (path.rfind("engine/" + floor.name + "/", 0) == 0) return floor;
  }
  return std::nullopt;
}

// Why the include of included by file breaks the floors; empty when it
// does not.
std::string Climb(const std::string& file, const std::string& included) {
  std::optional<Floor> from = FloorOf(file);
  std::optional<Floor> to = FloorOf(included);
  if (!from) return "";  // files outside the floors are not checked
  if (!to) return "names no floor";
  if (from->name == to->name) return "";
  if (from->name == "zelk" || to->name == "zelk") {
    return "crosses between the cut-set quantifier and " +
           (from->name == "zelk" ? to->name : from->name);
  }
  if (to->level < from->level) return "";
  if (to->level == from->level) return "joins " + from->name + " and " + to->name + " on one level";
  return "climbs from " + from->name + " to " + to->name;
}

TEST(Layering, PlacesEachIncludeByFloor) {
  struct Case {
    const char* file;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"engine/mcs/VORNWalker.cpp", "engine/mcs/VORNMCSSet.h", true},
      {"support/xml/DRUVXMLParser.cpp", "support/core/DRUVString.h", true},
      {"engine/model/VORNEvent.cpp", "support/core/DRUVAVLTree.h", true},
      {"engine/mcs/VORNSystemBuilder.cpp", "engine/rewriter/VORNModuleRecord.h", true},
      {"engine/printer/VORNPrinter.cpp", "engine/reader/VORNParser.h", true},
      {"engine/interpreter/VORNInterpreter.cpp", "engine/printer/VORNPrinter.h", true},
      {"programs/vorn.cpp", "engine/interpreter/VORNEntry.h", true},
      {"programs/zelk/ZELK.cpp", "programs/zelk/Reserve.h", true},
      {"bench/cutsets.cpp", "engine/interpreter/VORNInterpreter.h", true},
      {"support/core/DRUVString.cpp", "engine/model/VORNEvent.h", false},
      {"engine/model/VORNEvent.cpp", "engine/quantification/VORNHandle.h", false},
      {"engine/rewriter/VORNRewriter.cpp", "engine/interpreter/VORNInterpreter.h", false},
      {"engine/reader/VORNParser.cpp", "engine/mcs/VORNSystem.h", false},
      {"engine/mcs/VORNWalker.cpp", "engine/reader/VORNParser.h", false},
      {"engine/quantification/VORNHandle.cpp", "engine/printer/VORNPrinter.h", false},
      {"engine/interpreter/VORNEntry.cpp", "programs/VORNDynamicLibrary.h", false},
      {"programs/zelk/ZELK.cpp", "support/core/DRUVString.h", false},
      {"programs/vornr.cpp", "programs/zelk/ZELK.h", false},
      {"engine/model/VORNGate.cpp", "VORNEvent.h", false},
      {"engine/model/VORNGate.cpp", "engine/VORNEvent.h", false},
      {"engine/bdd/VORNBDDBuilder.cpp", "engine/mcs/VORNSystem.h", true},
      {"engine/quantification/VORNHandle.cpp", "engine/bdd/VORNBDDEvaluator.h", true},
      {"engine/bdd/VORNBDDBuilder.cpp", "engine/quantification/VORNHandle.h", false},
      {"engine/mcs/VORNWalker.cpp", "engine/bdd/VORNBDDManager.h", false},
      {"engine/reader/VORNParser.cpp", "engine/bdd/VORNBDDManager.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Climb(c.file, c.included).empty(), c.allowed)
        << c.file << " includes " << c.included << ": " << Climb(c.file, c.included);
  }
}

TEST(Layering, NoIncludeOfTheSourceTreeClimbs) {
  const fs::path root = VORN_SOURCE_DIR;
  // Quoted includes, and bracketed ones that name a folder of the tree
  // (the tree's root is on the include path, so both forms reach it).
  const std::regex include(
      R"re(^\s*#\s*include\s*(?:"([^"]*)"|<((?:support|engine|programs)/[^>]*)>))re");
  std::vector<std::string> offences;
  int files = 0;
  int includes = 0;
  for (const char* top : {"support", "engine", "programs"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = entry.path().lexically_relative(root).generic_string();
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        ++includes;
        std::string why = Climb(file, match[1].matched ? match[1].str() : match[2].str());
        if (!why.empty()) {
          offences.push_back(file + ":" + std::to_string(number) + ": " + line + " (" + why + ")");
        }
      }
    }
  }
  // A wrong source folder must not pass for a clean one.
  EXPECT_GT(files, 150);
  EXPECT_GT(includes, 500);
  std::sort(offences.begin(), offences.end());
  std::string report;
  for (const std::string& offence : offences) report += offence + "\n";
  EXPECT_TRUE(offences.empty()) << offences.size() << " includes break the floors:\n" << report;
}

}  // namespace layering_test
