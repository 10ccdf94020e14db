// Fuzz target: the script interpreter, through the engine's own entry.
//
// The input is a command script. It is written as "script.xml" into the
// scratch folder and evaluated by VORN_EvalScriptFile, exactly as the engine
// program evaluates an argument. The folder is emptied before each input
// and then holds:
// - the model files of examples/ under their own names ("cooling.xml",
//   "sif.xml", ...), so that scripts can load real models;
// - "included.xml", a short script that scripts can load, and that loads a
//   model in turn;
// - "script.xml", the input itself, which can therefore load itself as a
//   script or as a model.
// Whatever the script writes lands in the same folder and is gone before
// the next input, so every input runs against the same files.
//
// Scripts can ask for work that is large by design: a million Monte Carlo
// tries, or curves of millions of points. Such inputs are set aside (the
// entry returns -1, and libFuzzer keeps them out of the corpus) before
// anything is evaluated; see AsksForBoundedWork.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/interpreter/VORNEntry.h"
#include "fuzz/FuzzHarness.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVRawString.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {

const char* const kTarget = "script";

const char* const kIncluded =
    "<?xml version=\"1.0\"?>\n"
    "<vorn>\n"
    "  <load> <model input=\"cooling.xml\"/> </load>\n"
    "  <set>\n"
    "    <option name=\"top-event\" value=\"loss-of-cooling\"/>\n"
    "    <option name=\"maximum-order\" value=\"2\"/>\n"
    "  </set>\n"
    "</vorn>\n";

// The model files of examples/ (the files whose root is not "vorn"), read
// once.
const std::vector<std::pair<std::string, std::string>>& ExampleModels() {
  static const std::vector<std::pair<std::string, std::string>> models = [] {
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(VORN_SOURCE_DIR "/examples", error)) {
      if (entry.path().extension() != ".xml") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (text.find("<vorn") != std::string::npos) continue;
      found.emplace_back(entry.path().filename().string(), std::move(text));
    }
    if (found.empty()) FuzzHarness::Fail(kTarget, "no model found in examples/");
    return found;
  }();
  return models;
}

// Whether one option value, given on an element or by an option child,
// keeps the work of the script small. Values that do not read as numbers
// are left to the engine, which refuses them at once.
bool IsBoundedOption(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return true;
  double x = DRUVRawString::ToDouble(value);
  if (!std::isfinite(x)) return true;
  // Each Monte Carlo try quantifies the whole cutset set again.
  if (DRUVRawString::IsEqual(name, "number-of-tries")) return x <= 100;
  // A curve refines down to intervals of 0.1: at most ten thousand points
  // over a range of a thousand. Regular points come every step.
  if (DRUVRawString::IsEqual(name, "last-date") || DRUVRawString::IsEqual(name, "first-date")) {
    return std::fabs(x) <= 1000;
  }
  if (DRUVRawString::IsEqual(name, "step")) return !(x > 0 && x < 1);
  return true;
}

// Whether the script stays within the bounds above, wherever its options are
// given: as attributes of any element, or as option children (the form of
// "set" and of every command), a value possibly nested one level deeper.
// A test interval in a distribution given by the script itself could also
// put millions of singular dates on a curve: scripts that define a periodic
// test and draw a curve are set aside too.
bool AsksForBoundedWork(const uint8_t* data, size_t size) {
  FILE* input = FuzzHarness::OpenInput(data, size);
  auto* document = new DRUVXMLDocument();
  document->Load(input);
  std::fclose(input);
  bool bounded = true;
  bool periodicTest = false;
  bool curve = false;
  DRUVXMLNode* node = document->GetFirstChild();
  while (node != nullptr && bounded) {
    if (node->IsNode()) {
      if (node->IsNodeOfName("periodic-test")) periodicTest = true;
      if (node->IsNodeOfName("failure-intensity")) curve = true;
      for (DRUVXMLAttribute* attribute = node->GetFirstAttribute(); attribute != nullptr && bounded;
           attribute = attribute->GetNextAttribute()) {
        if (attribute->HasName("last-date")) curve = true;
        bounded = IsBoundedOption(attribute->GetName(), attribute->GetValue());
      }
      const char* name = node->IsNodeOfName("option") ? node->GetAttributeValue("name") : nullptr;
      if (name != nullptr && bounded) {
        if (DRUVRawString::IsEqual(name, "last-date")) curve = true;
        const char* value = node->GetAttributeValue("value");
        for (DRUVXMLNode* child = node->GetFirstChild(); child != nullptr && value == nullptr;
             child = child->GetNextSibling()) {
          if (child->IsNodeOfName("option") &&
              DRUVRawString::IsEqual(child->GetAttributeValue("name"), "value")) {
            value = child->GetAttributeValue("value");
          }
        }
        bounded = IsBoundedOption(name, value);
      }
    }
    node = FuzzHarness::NextInDocument(node);
  }
  delete document;
  return bounded && !(periodicTest && curve);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHarness::EnterScratchFolder();
  if (!AsksForBoundedWork(data, size)) return -1;
  FuzzHarness::ClearScratchFolder();
  for (const auto& [name, text] : ExampleModels()) FuzzHarness::WriteFile(name.c_str(), text.c_str());
  FuzzHarness::WriteFile("included.xml", kIncluded);
  FuzzHarness::WriteFile("script.xml", data, size);

  char path[] = "script.xml";
  VORN_EvalScriptFile(path);

  FuzzHarness::CheckAccounting(kTarget);
  return 0;
}
