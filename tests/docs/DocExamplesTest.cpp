// The documentation shows what the sources hold and what the programs do:
// every marked block of docs/*.md (see DocBlocks.h for the marks and the
// "..." elision) is compared with the file it names, or with what the
// scripts of docs/examples write when the built vorn runs them.
//
// The runs: docs/examples and examples are copied, as they lie in the
// sources, into a scratch folder (so that a script may load a model of
// examples/ as ../../examples/NAME.xml); every file that an output= block
// names is removed from the copy, so that only a run can bring it back;
// then every docs/examples/*.xml whose root element is <vorn> (a script; the
// others are models) runs there, in name order, with the folder of the
// scripts as working directory. A script must end with status 0 and write
// nothing on the standard error, unless a stderr= block shows what it
// writes there; no run may leave the memory-accounting dump behind.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "docs/DocBlocks.h"
#include "e2e/ProgramRun.h"

namespace doc_examples_test {

namespace fs = std::filesystem;
using docblocks::Block;

fs::path SourceRoot() { return fs::path(VORN_SOURCE_DIR); }

std::string Where(const Block& block) {
  return block.page + ":" + std::to_string(block.line) + " (" + block.kind + "=" + block.path + ")";
}

// The name of the first element of an XML text, after its declaration,
// processing instructions, comments and document type.
std::string RootElement(const std::string& xml) {
  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string::npos) {
    if (xml.compare(at, 4, "<!--") == 0) {
      at = xml.find("-->", at);
      if (at == std::string::npos) return "";
    } else if (xml.compare(at, 2, "<?") == 0 || xml.compare(at, 2, "<!") == 0) {
      ++at;
    } else {
      size_t end = xml.find_first_of(" \t\r\n/>", at + 1);
      return xml.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
  }
  return "";
}

TEST(DocBlocks, EveryMarkIsWellFormed) {
  for (const Block& block : docblocks::BlocksOfPages(SourceRoot())) {
    EXPECT_TRUE(block.problem.empty()) << block.page << ":" << block.line << ": " << block.problem;
    if (block.kind.empty()) continue;
    EXPECT_FALSE(block.path.empty()) << Where(block) << ": no path";
    EXPECT_EQ(block.path.find(".."), std::string::npos) << Where(block) << ": a path leaves the sources";
    if (block.kind == "stdout" || block.kind == "stderr") {
      fs::path script = fs::path(block.path);
      EXPECT_EQ(script.parent_path(), fs::path("docs/examples")) << Where(block);
      EXPECT_EQ(RootElement(docblocks::ReadFile(SourceRoot() / script)), "vorn")
          << Where(block) << ": not a script of docs/examples";
    }
  }
}

TEST(DocBlocks, EveryShownFileIsThatFile) {
  int checked = 0;
  for (const Block& block : docblocks::BlocksOfPages(SourceRoot())) {
    if (block.kind != "file") continue;
    fs::path file = SourceRoot() / block.path;
    if (!fs::is_regular_file(file)) {
      ADD_FAILURE() << Where(block) << ": no such file";
      continue;
    }
    std::string why;
    EXPECT_TRUE(docblocks::Shows(block.text, docblocks::ReadFile(file), why)) << Where(block) << ": " << why;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(DocBlocks, EveryShownRunIsWhatTheScriptsWrite) {
  std::vector<Block> blocks = docblocks::BlocksOfPages(SourceRoot());
  vorntest::ScratchDirectory work;
  ASSERT_FALSE(work.Path().empty());
  for (const char* folder : {"docs/examples", "examples"}) {
    fs::create_directories(work / folder);
    fs::copy(SourceRoot() / folder, work / folder, fs::copy_options::recursive);
  }
  for (const Block& block : blocks) {
    if (block.kind == "output") fs::remove(work / block.path);
  }
  std::set<std::string> withErrors;
  for (const Block& block : blocks) {
    if (block.kind == "stderr") withErrors.insert(block.path);
  }

  fs::path folder = work / "docs/examples";
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(SourceRoot() / "docs/examples")) {
    if (entry.path().extension() == ".xml" &&
        RootElement(docblocks::ReadFile(entry.path())) == "vorn") {
      scripts.push_back(entry.path().filename());
    }
  }
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  std::map<std::string, vorntest::ProgramResult> runs;
  for (const fs::path& script : scripts) {
    std::string key = "docs/examples/" + script.string();
    vorntest::ProgramResult result =
        vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {script.string()}, folder);
    if (withErrors.count(key) == 0) {
      EXPECT_EQ(result.status, 0) << key << " fails:\n" << result.err;
      EXPECT_EQ(result.err, "") << key << " writes errors that no stderr= block shows";
    }
    runs[key] = result;
  }
  EXPECT_FALSE(fs::exists(folder / "druv-dump.txt")) << docblocks::ReadFile(folder / "druv-dump.txt");

  for (const Block& block : blocks) {
    std::string text;
    if (block.kind == "output") {
      if (!fs::is_regular_file(work / block.path)) {
        ADD_FAILURE() << Where(block) << ": no script wrote it";
        continue;
      }
      text = docblocks::ReadFile(work / block.path);
    } else if (block.kind == "stdout" || block.kind == "stderr") {
      auto run = runs.find(block.path);
      if (run == runs.end()) {
        ADD_FAILURE() << Where(block) << ": not a script that ran";
        continue;
      }
      text = block.kind == "stdout" ? run->second.out : run->second.err;
    } else if (block.kind == "zelk") {
      // The quantifier reads its input where the sources keep it; its exit
      // status is part of what a page may show (an input it refuses), so
      // only the text is compared.
      text = vorntest::RunProgram(vorntest::BinDirectory() / "ZELK",
                                  {(SourceRoot() / block.path).string()}, folder)
                 .out;
    } else {
      continue;
    }
    std::string why;
    EXPECT_TRUE(docblocks::Shows(block.text, text, why)) << Where(block) << ": " << why;
  }
}

// The comparison itself: a block that leaves lines out still fails when a
// shown line is wrong, out of order, or not where its anchor says.
TEST(DocBlocks, ElidedBlocksAreComparedInOrderAndAnchored) {
  const std::string text = "head\na\nb\nc\nd\ntail\n";
  struct Case {
    const char* block;
    bool shows;
  };
  const Case cases[] = {
      {"head\na\nb\nc\nd\ntail\n", true},
      {"head\na\nb\nc\nd\ntail", true},  // the last line feed is not compared
      {"head\na\nb\nc\nd\n", false},     // a line missing without "..."
      {"head\n...\ntail\n", true},
      {"head\n...\nc\n...\ntail\n", true},
      {"head\n...\nb\nc\n...\ntail\n", true},
      {"head\n...\nb\nd\n...\ntail\n", false},  // b and d are not together
      {"head\n...\nc\nb\n...\ntail\n", false},  // out of order
      {"a\n...\ntail\n", false},                // a is not the first line
      {"head\n...\nd\n", false},                // d is not the last line
      {"...\nc\n...\n", true},
      {"...\nd\ntail\n", true},
      {"head\n...\nhead\n", false},  // one line does not serve twice
      {"...\nx\n...\n", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(docblocks::Shows(c.block, text, why), c.shows) << c.block;
  }
}

TEST(DocBlocks, MarksAreReadFromTheInfoString) {
  const std::string page =
      "text\n"
      "```xml file=docs/examples/a.xml\n"
      "<vorn/>\n"
      "```\n"
      "  ~~~~text output=docs/examples/a.txt\n"
      "  1\t2\n"
      "  ```\n"
      "  ~~~~\n"
      "```text ouput=x.txt\n"
      "```\n"
      "```\n"
      "plain\n"
      "```\n";
  std::vector<Block> blocks = docblocks::ParseBlocks("p.md", page);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].line, 2);
  EXPECT_EQ(blocks[0].language, "xml");
  EXPECT_EQ(blocks[0].kind, "file");
  EXPECT_EQ(blocks[0].path, "docs/examples/a.xml");
  EXPECT_EQ(blocks[0].text, "<vorn/>\n");
  EXPECT_EQ(blocks[1].kind, "output");
  EXPECT_EQ(blocks[1].text, "1\t2\n```\n");  // a fence of backticks does not close it
  EXPECT_FALSE(blocks[2].problem.empty());  // a misspelt mark
  EXPECT_TRUE(blocks[3].kind.empty());
  EXPECT_TRUE(blocks[3].problem.empty());
}

}  // namespace doc_examples_test
