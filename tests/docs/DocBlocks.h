#pragma once
// The fenced blocks of the documentation pages (README.md and docs/*.md) that show a file
// or what a run writes, and the comparison of a block with that text.
//
// A fenced block opens with a line of three or more backticks (or tildes)
// followed by its info string: a language word, then any of these marks,
// each PATH relative to the root of the sources:
//
//   file=PATH    the block is that file of the sources, exactly;
//   output=PATH  the block is the file PATH as the scripts of docs/examples
//                leave it after they all ran (see DocExamplesTest.cpp);
//   stdout=PATH  the block is what `vorn NAME.xml` writes on the standard
//                output, PATH being the script docs/examples/NAME.xml;
//   stderr=PATH  the same for the standard error;
//   zelk=PATH    the block is what the cut-set quantifier `ZELK PATH` writes
//                on the standard output, PATH being its input file.
//
// Any other word holding "=" is refused, so that a misspelt mark does not
// leave a block unchecked. Blocks without a mark are not checked.
//
// A line holding only "..." in a block stands for lines left out: the shown
// lines must then appear in that order, each run of lines between two "..."
// together; the first shown line must be the first line of the text unless
// the block starts with "...", and the last the last unless it ends with
// "...". Trailing line feeds are not compared.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace docblocks {

namespace fs = std::filesystem;

struct Block {
  std::string page;      // the page, relative to the root of the sources
  int line = 0;          // the line of the opening fence, from 1
  std::string language;  // the first word of the info string
  std::string kind;      // "file", "output", "stdout", "stderr", "zelk"; empty when unmarked
  std::string path;      // the PATH of the mark
  std::string text;      // the lines of the block, each ending with a line feed
  std::string problem;   // a fault of the info string; empty when none
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The fenced blocks of a page's text, in order. An opening fence may be
// indented by up to three blanks, which are then taken off its lines.
inline std::vector<Block> ParseBlocks(const std::string& page, const std::string& markdown) {
  std::vector<Block> blocks;
  std::vector<std::string> lines = SplitLines(markdown);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || indent > 3) continue;
    char fence = line[indent];
    if (fence != '`' && fence != '~') continue;
    size_t width = line.find_first_not_of(fence, indent);
    if (width == std::string::npos) width = line.size();
    width -= indent;
    if (width < 3) continue;
    Block block;
    block.page = page;
    block.line = static_cast<int>(i) + 1;
    std::vector<std::string> words = SplitWords(line.substr(indent + width));
    for (size_t w = 0; w < words.size(); ++w) {
      size_t equals = words[w].find('=');
      if (equals == std::string::npos) {
        if (w == 0) block.language = words[w];
        continue;
      }
      std::string key = words[w].substr(0, equals);
      if (key != "file" && key != "output" && key != "stdout" && key != "stderr" &&
          key != "zelk") {
        block.problem = "unknown mark " + words[w];
      } else if (!block.kind.empty()) {
        block.problem = "more than one mark";
      } else {
        block.kind = key;
        block.path = words[w].substr(equals + 1);
      }
    }
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string& inner = lines[j];
      size_t at = inner.find_first_not_of(' ');
      if (at != std::string::npos && at <= 3 && inner.compare(at, width, std::string(width, fence)) == 0 &&
          inner.find_first_not_of(std::string(1, fence) + " ", at) == std::string::npos) {
        break;
      }
      size_t strip = std::min(indent, inner.find_first_not_of(' ') == std::string::npos
                                          ? inner.size()
                                          : inner.find_first_not_of(' '));
      block.text += inner.substr(strip) + "\n";
    }
    if (j == lines.size()) block.problem = "the block is not closed";
    blocks.push_back(block);
    i = j;
  }
  return blocks;
}

// The blocks of every page docs/*.md under the root, pages in name order.
inline std::vector<Block> BlocksOfPages(const fs::path& root) {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(root / "docs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  // The front page shows an analysis too.
  pages.insert(pages.begin(), root / "README.md");
  std::vector<Block> blocks;
  for (const fs::path& page : pages) {
    std::vector<Block> more =
        ParseBlocks(fs::relative(page, root).string(), ReadFile(page));
    blocks.insert(blocks.end(), more.begin(), more.end());
  }
  return blocks;
}

// Whether the text is what the block shows (see the top of this file);
// when not, why not.
inline bool Shows(const std::string& block, const std::string& text, std::string& why) {
  std::vector<std::string> shown = SplitLines(block);
  std::vector<std::string> actual = SplitLines(text);
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  while (!actual.empty() && actual.back().empty()) actual.pop_back();
  // Runs of lines between the "..." lines.
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : shown) {
    if (line == "...") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  bool anchoredStart = !runs.front().empty() || runs.size() == 1;
  bool anchoredEnd = !runs.back().empty() || runs.size() == 1;
  size_t at = 0;  // the first line of the text not yet used
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::vector<std::string>& run = runs[r];
    if (run.empty()) continue;
    bool first = r == 0;
    bool last = r + 1 == runs.size();
    size_t found = std::string::npos;
    for (size_t start = at; start + run.size() <= actual.size(); ++start) {
      if (first && anchoredStart && start != 0) break;
      if (std::equal(run.begin(), run.end(), actual.begin() + static_cast<long>(start))) {
        if (last && anchoredEnd && start + run.size() != actual.size()) continue;
        found = start;
        break;
      }
    }
    if (found == std::string::npos) {
      why = "line \"" + run.front() + "\" and the " + std::to_string(run.size() - 1) +
            " after it are not found " + (first && anchoredStart ? "at the start" : "in order") +
            (last && anchoredEnd ? " ending the text" : "") + "; the text is:\n" + text;
      return false;
    }
    at = found + run.size();
  }
  if (runs.size() == 1 && at != actual.size()) {
    why = "the text has more lines; it is:\n" + text;
    return false;
  }
  return true;
}

}  // namespace docblocks
