// Fuzz target: the XML reader and writer.
//
// The input is read as a file into a document, the way every script and
// model is read; the document is written back with the writer, and what was
// written is read again (a second reader on text the engine produced). On
// the way, every attribute value goes through the number and Boolean tests
// and conversions that options and model attributes use, and every node
// through the queries the model reader relies on. Syntax errors are part of
// the game: they go to the standard error and leave the document empty.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzHarness.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVRawString.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {

const char* const kTarget = "xml_reader";

// Every node of the document, in document order, without recursion (the
// reader accepts 1024 open elements). The results are folded into a sum
// that is used, so that nothing is optimised away.
long VisitNodes(DRUVXMLDocument* document) {
  long sum = 0;
  DRUVXMLNode* node = document->GetFirstChild();
  while (node != nullptr) {
    sum += node->GetType() + node->GetLineNumber() + node->GetNumberOfChildren();
    if (node->IsNode()) {
      sum += node->GetNumberOfChildNodes() + (node->FindAttribute("name") != nullptr);
      for (DRUVXMLAttribute* attribute = node->GetFirstAttribute(); attribute != nullptr;
           attribute = attribute->GetNextAttribute()) {
        const char* value = attribute->GetValue();
        sum += attribute->IsInt() ? attribute->GetValueAsInt() : 0;
        sum += attribute->IsDouble() && DRUVRawString::ToDouble(value) > 0;
        sum += DRUVRawString::IsInt(value) ? DRUVRawString::ToInt(value) % 7 : 0;
        sum += attribute->IsBool() && attribute->GetValueAsBool();
        sum += node->GetAttributeValueAsInt(attribute->GetName(), 0) % 5;
        sum += node->GetAttributeValueAsDouble(attribute->GetName(), 0) > 1;
      }
    } else {
      sum += DRUVRawString::GetLength(node->GetText());
    }
    node = FuzzHarness::NextInDocument(node);
  }
  return sum;
}

// The document as the writer writes it, with two blanks of indentation.
char* WriteDocument(DRUVXMLDocument* document, size_t& size) {
  char* text = nullptr;
  FILE* file = open_memstream(&text, &size);
  if (file == nullptr) FuzzHarness::Fail(kTarget, "cannot open a memory stream");
  document->Print(file, 2);
  std::fclose(file);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHarness::EnterScratchFolder();
  FuzzHarness::StartAccounting();

  FILE* input = FuzzHarness::OpenInput(data, size);
  auto* document = new DRUVXMLDocument();
  document->Load(input);
  std::fclose(input);
  volatile long sum = VisitNodes(document);

  if (document->GetFirstRoot() != nullptr) {
    size_t writtenSize = 0;
    char* written = WriteDocument(document, writtenSize);
    FILE* again = FuzzHarness::OpenInput(reinterpret_cast<const uint8_t*>(written), writtenSize);
    auto* reread = new DRUVXMLDocument();
    reread->Load(again);
    std::fclose(again);
    sum = sum + VisitNodes(reread);
    delete reread;
    std::free(written);
  }
  delete document;
  (void)sum;

  FuzzHarness::CheckAccounting(kTarget);
  return 0;
}
