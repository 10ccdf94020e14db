#pragma once
// What the fuzz targets share: a scratch folder to run in, inputs handed to
// the readers as open files, and the check that an input left nothing
// behind in the memory accounting.
//
// The fuzz targets (one source each in this folder) define the entry that
// libFuzzer calls with every input. The same sources are compiled into the
// test suite under other entry names, and the test runs every seed and every
// input that once failed through them; so nothing here may depend on
// libFuzzer.
//
// The scratch folder is made once per process under the temporary folder
// and becomes the working folder, so that every file an input makes the
// engine write (result tables, the memory-accounting dump) lands there; it
// is emptied and removed when the process exits normally. Paths given to
// the fuzzer on its command line must therefore be absolute.
//
// Any failure of the harness itself or of a check ends the process with
// abort(), which libFuzzer reports as a crash and saves the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class DRUVXMLNode;

class FuzzHarness {
 public:
  // Makes the scratch folder on the first call and enters it; later calls
  // do nothing. Returns its absolute path.
  static const char* EnterScratchFolder();
  // Removes every file of the scratch folder (scripts write files of any
  // name there; each input starts from the same folder).
  static void ClearScratchFolder();
  // Writes the bytes into the file of that name in the working folder.
  static void WriteFile(const char* name, const uint8_t* data, size_t size);
  static void WriteFile(const char* name, const char* text);

  // An open file reading the bytes from memory; the caller closes it.
  static FILE* OpenInput(const uint8_t* data, size_t size);
  static FILE* OpenInput(const char* text);

  // Starts the memory accounting as an evaluation does: balance 0.
  static void StartAccounting();
  // Aborts when the accounting is not back to 0, or when the engine wrote
  // its dump file (a wrong balance, a deletion of null, a failed
  // allocation). `target` names the fuzz target in the message.
  static void CheckAccounting(const char* target);

  // The node after this one in document order (children first, then the
  // next sibling of the node or of its nearest ancestor that has one); null
  // after the last. A walk without recursion, for documents of any depth.
  static DRUVXMLNode* NextInDocument(DRUVXMLNode* node);

  // Aborts with the message on the standard error.
  [[noreturn]] static void Fail(const char* target, const char* message);
};
