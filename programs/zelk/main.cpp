// The ZELK program: the banner, then the report on the file named by the
// first argument (see ZELK.h).

#include <cstdio>

#include "programs/zelk/ZELK.h"

int main(int argc, char** argv) {
  std::printf("ZELK - V1.2\n\n");
  if (argc < 2) {
    std::printf("Aucun fichier passe en parametre\n");
    return 1;
  }
  std::FILE* fichier = std::fopen(argv[1], "r");
  if (fichier == nullptr) {
    std::printf("Fichier non lisible\n");
    return 1;
  }
  int error = 0;
  EvaluerFichier(error, fichier);
  std::fclose(fichier);
  return error;
}
