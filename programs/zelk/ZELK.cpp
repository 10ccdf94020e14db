#include "programs/zelk/ZELK.h"

#include <climits>
#include <cstring>

namespace {

bool Contient(const Coupe* coupe, const Evenement* evenement) {
  for (const Element* e = coupe->premier; e != nullptr; e = e->suivant) {
    if (e->evenement == evenement) return true;
  }
  return false;
}

void FichierNonLisible(int& error) {
  std::printf("Fichier non lisible\n");
  error = 1;
}

void VerifierLongueurNom(int& error, const char* nom, long long numeroLigne) {
  if (std::strlen(nom) > static_cast<std::size_t>(kLongueurNomMax)) {
    char texte[128];
    std::snprintf(texte, sizeof texte, "Nom trop long ligne %lld : plus de %d caracteres\n",
                  numeroLigne, kLongueurNomMax);
    erreur(error, texte);
  }
}

// Reads one line; fails when it cannot be read whole. Returns false at the
// end of the file and after a failure.
bool LireLigneEntiere(int& error, std::FILE* fichier, char (&ligne)[kTailleLigne],
                      long long& numeroLigne) {
  const Lecture lecture = LireLigne(fichier, ligne);
  if (lecture == Lecture::Fin) return false;
  ++numeroLigne;
  if (lecture == Lecture::Echec) {
    FichierNonLisible(error);
    return false;
  }
  if (lecture == Lecture::TropLongue) {
    char texte[128];
    std::snprintf(texte, sizeof texte, "Ligne %lld trop longue : plus de %d caracteres\n",
                  numeroLigne, kTailleLigne - 1);
    erreur(error, texte);
    return false;
  }
  return true;
}

void VerifierCompte(int& error, int nombre) {
  // The counts are printed with %d: a file with more lines than an int can
  // count is refused rather than wrapped around.
  if (nombre == INT_MAX) erreur(error, "Fichier trop grand : trop de lignes\n");
}

// Cuts a cut-set line at its first carriage return or line feed. A line made
// only of those characters is kept whole and names one element made of them:
// an empty line among the cut sets names "\n", which no event can bear since
// event names never hold a line feed, and so stops the run.
void CouperFinDeLigne(char* ligne) {
  if (ligne[std::strspn(ligne, "\r\n")] == '\0') return;
  ligne[std::strcspn(ligne, "\r\n")] = '\0';
}

}  // namespace

void InitEvenements(ListeEvenements& liste) {
  liste.nombre = 0;
  liste.premier = nullptr;
  liste.index.clear();
  liste.memoire.Vider();
}

Evenement* ajouterEvenements(ListeEvenements& liste, std::string_view nom, float proba) {
  char* copie = static_cast<char*>(liste.memoire.Prendre(nom.size() + 1));
  std::memcpy(copie, nom.data(), nom.size());
  copie[nom.size()] = '\0';

  Evenement* evenement = liste.memoire.Nouveau<Evenement>();
  evenement->nom = copie;
  evenement->proba = proba;
  evenement->suivant = liste.premier;
  liste.premier = evenement;
  ++liste.nombre;
  // A name declared again resolves to its last declaration from now on.
  liste.index[std::string_view(copie, nom.size())] = evenement;
  return evenement;
}

void InitListeCoupes(ListeCoupes& liste) {
  liste.nombre = 0;
  liste.premiere = nullptr;
  liste.derniere = nullptr;
  liste.memoire.Vider();
}

Coupe* CreerCoupe(ListeCoupes& liste) {
  Coupe* coupe = liste.memoire.Nouveau<Coupe>();
  coupe->ordre = 0;
  coupe->proba = 1.0f;
  if (liste.derniere == nullptr) {
    liste.premiere = coupe;
  } else {
    liste.derniere->suivante = coupe;
  }
  liste.derniere = coupe;
  ++liste.nombre;
  return coupe;
}

void AjouterCoupeEvenement(int& error, ListeCoupes& liste, Coupe* coupe,
                           const ListeEvenements& evenements, const char* nom) {
  const auto trouve = evenements.index.find(std::string_view(nom));
  if (trouve == evenements.index.end()) {
    std::printf("Element d'une coupe %s non declare.\n", nom);
    // The message after an undeclared element has always been this one, its
    // accent as the single Latin-1 byte 0xE9; scripts that read the report
    // match it as it stands.
    erreur(error, "M\xE9moire insuffisante (7)");
    return;
  }
  Evenement* evenement = trouve->second;
  Element* element = liste.memoire.Nouveau<Element>();
  element->evenement = evenement;
  element->suivant = coupe->premier;
  coupe->premier = element;
  ++coupe->ordre;
  coupe->proba *= evenement->proba;
}

void SupprimerListeCoupes(ListeCoupes& liste) {
  InitListeCoupes(liste);
}

bool ReduireCoupes(const ListeCoupes& liste, const Evenement* pivot, int mode,
                   ListeCoupes& cofacteur) {
  for (const Coupe* coupe = liste.premiere; coupe != nullptr; coupe = coupe->suivante) {
    if (mode == 0 && Contient(coupe, pivot)) continue;
    Coupe* copie = CreerCoupe(cofacteur);
    // Each element goes in front of the copy, so the copy lists the elements
    // in reverse order; the next pivot depends on it.
    for (const Element* e = coupe->premier; e != nullptr; e = e->suivant) {
      if (e->evenement == pivot) continue;
      Element* element = cofacteur.memoire.Nouveau<Element>();
      element->evenement = e->evenement;
      element->suivant = copie->premier;
      copie->premier = element;
      ++copie->ordre;
      copie->proba *= e->evenement->proba;
    }
    if (copie->premier == nullptr) {
      // Only the pivot was in this cut set: the cofactor is certain whatever
      // the other cut sets hold, so there is no point copying them.
      SupprimerListeCoupes(cofacteur);
      return true;
    }
  }
  return false;
}

double ConstructionBDD(const ListeCoupes& liste) {
  if (liste.premiere == nullptr) return 0.0;
  // Every cut set that reaches here has at least one element: those read
  // from the file have one by construction, and a cofactor that would hold
  // an empty one is certain and never decomposed.
  // Each level takes the pivot out of every cut set of both cofactors, so
  // the depth is at most the number of distinct events: under the order cap
  // of the first cut sets (499 plus one line of at most 500 elements) that
  // is below 1000 levels of a few dozen bytes each.
  const Evenement* pivot = liste.premiere->premier->evenement;
  const float p = pivot->proba;

  // Single precision throughout: 1 - p is taken in float, and each branch,
  // then their sum, is rounded to float before it is passed up.

  float p1;
  {
    ListeCoupes cofacteur;
    if (ReduireCoupes(liste, pivot, 1, cofacteur)) {
      p1 = p;
    } else {
      p1 = static_cast<float>(p * ConstructionBDD(cofacteur));
    }
    SupprimerListeCoupes(cofacteur);
  }

  float p0;
  {
    ListeCoupes cofacteur;
    ReduireCoupes(liste, pivot, 0, cofacteur);
    if (cofacteur.premiere == nullptr) {
      p0 = 0.0f;
    } else {
      p0 = static_cast<float>((1.0f - p) * ConstructionBDD(cofacteur));
    }
    SupprimerListeCoupes(cofacteur);
  }

  const float somme = p1 + p0;
  return somme;
}

float SOP(const ListeCoupes& liste) {
  float somme = 0.0f;
  for (const Coupe* coupe = liste.premiere; coupe != nullptr; coupe = coupe->suivante) {
    somme += coupe->proba;
  }
  return somme > 1.0f ? 1.0f : somme;
}

float MCUB(const ListeCoupes& liste, int ignorees) {
  const Coupe* coupe = liste.premiere;
  for (int i = 0; i < ignorees && coupe != nullptr; ++i) coupe = coupe->suivante;
  float produit = 1.0f;
  for (; coupe != nullptr; coupe = coupe->suivante) produit *= 1.0f - coupe->proba;
  return 1.0f - produit;
}

int CoupesApproximation(const ListeCoupes& liste, int limite, ListeCoupes& copie) {
  int total = 0;
  // The test comes before each copy: the last cut set copied may carry the
  // total past the limit.
  for (const Coupe* coupe = liste.premiere; coupe != nullptr && total < limite;
       coupe = coupe->suivante) {
    Coupe* nouvelle = CreerCoupe(copie);
    nouvelle->ordre = coupe->ordre;
    nouvelle->proba = coupe->proba;
    nouvelle->premier = coupe->premier;
    total += coupe->ordre;
  }
  return copie.nombre;
}

void erreur(int& error, const char* texte) {
  std::printf("ERREUR:\n%s", texte);
  error = 1;
}

Lecture LireLigne(std::FILE* fichier, char (&ligne)[kTailleLigne]) {
  int longueur = 0;
  while (longueur < kTailleLigne - 1) {
    const int c = std::getc(fichier);
    if (c == EOF) break;
    ligne[longueur++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  ligne[longueur] = '\0';
  if (std::ferror(fichier)) return Lecture::Echec;
  if (longueur == kTailleLigne - 1 && ligne[longueur - 1] != '\n') {
    // The buffer is full without a line feed: the line fits only if the
    // file ends right here.
    const int c = std::getc(fichier);
    if (std::ferror(fichier)) return Lecture::Echec;
    if (c != EOF) return Lecture::TropLongue;
  }
  return longueur == 0 ? Lecture::Fin : Lecture::Ligne;
}

void LireFichier(int& error, std::FILE* fichier, ListeEvenements& evenements,
                 ListeCoupes& coupes) {
  char ligne[kTailleLigne];
  long long numeroLigne = 0;

  // Events. Texts are handled as zero-terminated strings: a zero byte inside
  // a line hides the rest of it.
  float probaPrecedente = 0.0f;
  while (LireLigneEntiere(error, fichier, ligne, numeroLigne)) {
    char* tabulation = std::strchr(ligne, '\t');
    if (tabulation == nullptr) break;  // the first line without a tab ends the events
    *tabulation = '\0';
    VerifierLongueurNom(error, ligne, numeroLigne);
    if (error == 0) VerifierCompte(error, evenements.nombre);
    if (error != 0) return;
    float proba;
    if (std::sscanf(tabulation + 1, "%f", &proba) != 1) proba = probaPrecedente;
    probaPrecedente = proba;
    ajouterEvenements(evenements, ligne, proba);
  }

  // Cut sets, up to the end of the file.
  while (error == 0 && LireLigneEntiere(error, fichier, ligne, numeroLigne)) {
    CouperFinDeLigne(ligne);
    VerifierCompte(error, coupes.nombre);
    if (error != 0) return;
    Coupe* coupe = CreerCoupe(coupes);
    char* nom = ligne;
    for (;;) {
      char* tabulation = std::strchr(nom, '\t');
      if (tabulation != nullptr) *tabulation = '\0';
      VerifierLongueurNom(error, nom, numeroLigne);
      if (error == 0) AjouterCoupeEvenement(error, coupes, coupe, evenements, nom);
      if (error != 0 || tabulation == nullptr) break;
      nom = tabulation + 1;
    }
  }
}

void EvaluerFichier(int& error, std::FILE* fichier) {
  ListeEvenements evenements;
  ListeCoupes coupes;
  LireFichier(error, fichier, evenements, coupes);
  if (error != 0) return;

  std::printf("%d basic events\n", evenements.nombre);
  std::printf("%d minimal cut sets\n\n", coupes.nombre);
  std::printf("SumOfProduct = %.6g\n", SOP(coupes));
  std::printf("MinCutUpperBound = %.6g\n", MCUB(coupes, 0));

  // The first cut sets are decomposed exactly (B); the others are only
  // bounded by their min-cut upper bound (R), which cannot take the total
  // past 1.
  ListeCoupes premieres;
  const int n = CoupesApproximation(coupes, kLimiteOrdre, premieres);
  const double b = ConstructionBDD(premieres);
  float r = MCUB(coupes, n);
  if (r + b > 1.0) r = static_cast<float>(1.0 - b);
  if (r > b / 100) {
    // The percentage is the size of the bounded remainder relative to the
    // decomposed part.
    std::printf("Exact probability (BDD on %i first min cuts, %.1f%%)= %.6g\n", n, 100.0 * r / b,
                r + b);
  } else {
    std::printf("Exact probability = %.6g\n", r + b);
  }
}
