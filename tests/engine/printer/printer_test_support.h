#pragma once
// The fixture of the printer's tests: a model (see ModelTest), a printer
// without interpreter and a file stream on a temporary file whose text the
// tests read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/model/model_test_support.h"
#include "engine/printer/VORNPrinter.h"
#include "support/core/DRUVFileStream.h"

class PrinterTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    printer = new VORNPrinter(nullptr);
    file_ = std::tmpfile();
    stream = new DRUVFileStream(false, file_);
  }
  void TearDown() override {
    delete stream;
    std::fclose(file_);
    delete printer;
    ModelTest::TearDown();
  }

  // Everything written to the stream since the last call; the next text is
  // written over it from the start of the file.
  std::string Written() {
    stream->Flush();
    long size = std::ftell(file_);
    std::string text(static_cast<size_t>(size), '\0');
    std::rewind(file_);
    text.resize(std::fread(text.data(), 1, text.size(), file_));
    std::rewind(file_);
    return text;
  }

  VORNPrinter* printer = nullptr;
  DRUVFileStream* stream = nullptr;

 private:
  FILE* file_ = nullptr;
};
