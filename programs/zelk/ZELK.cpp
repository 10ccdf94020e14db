#include "programs/zelk/ZELK.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "programs/zelk/Diagramme.h"

namespace {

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
// an empty line followed by cut sets names "\n", which no event can bear
// since event names never hold a line feed, and so stops the run.
void CouperFinDeLigne(char* ligne) {
  if (ligne[std::strspn(ligne, "\r\n")] == '\0') return;
  ligne[std::strcspn(ligne, "\r\n")] = '\0';
}

// A line made only of blanks (spaces, tabs, carriage returns, line feeds),
// or empty before a zero byte.
bool EstBlanche(const char* ligne) {
  return ligne[std::strspn(ligne, " \t\r\n")] == '\0';
}

// Reads the cut-set line `ligne` (changed in place), line `numeroLigne` of
// the file, as one more cut set of `coupes`.
void LireCoupe(int& error, char* ligne, long long numeroLigne, const ListeEvenements& evenements,
               ListeCoupes& coupes) {
  CouperFinDeLigne(ligne);
  VerifierCompte(error, coupes.nombre);
  if (error != 0) return;
  Coupe* coupe = CreerCoupe(coupes);
  char* nom = ligne;
  for (;;) {
    char* tabulation = std::strchr(nom, '\t');
    if (tabulation != nullptr) *tabulation = '\0';
    VerifierLongueurNom(error, nom, numeroLigne);
    if (error == 0) AjouterCoupeEvenement(error, coupes, coupe, evenements, nom, numeroLigne);
    if (error != 0 || tabulation == nullptr) break;
    nom = tabulation + 1;
  }
}

// The events of a list of cut sets, numbered by first appearance, and the
// cut sets as increasing lists of those numbers (an event listed twice in a
// cut set is held once).
struct Numerotation {
  std::vector<const Evenement*> evenements;
  std::vector<std::vector<int>> coupes;
  std::vector<std::vector<int>> coupesDe;  // the cut sets holding each event
  // Events that share no cut set, even through others, are in different
  // groups; each event's group is numbered by its first event.
  std::vector<int> groupe;
};

Numerotation Numeroter(const ListeCoupes& liste) {
  Numerotation n;
  std::unordered_map<const Evenement*, int> numeroDe;
  for (const Coupe* coupe = liste.premiere; coupe != nullptr; coupe = coupe->suivante) {
    std::vector<int>& numeros = n.coupes.emplace_back();
    for (const Element* e = coupe->premier; e != nullptr; e = e->suivant) {
      const auto [place, nouveau] =
          numeroDe.try_emplace(e->evenement, static_cast<int>(n.evenements.size()));
      if (nouveau) n.evenements.push_back(e->evenement);
      numeros.push_back(place->second);
    }
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  }
  const int nombre = static_cast<int>(n.evenements.size());
  n.coupesDe.resize(nombre);
  n.groupe.resize(nombre);
  for (int i = 0; i < nombre; ++i) n.groupe[i] = i;
  const auto racine = [&n](int i) {
    while (n.groupe[i] != i) i = n.groupe[i] = n.groupe[n.groupe[i]];
    return i;
  };
  for (int c = 0; c < static_cast<int>(n.coupes.size()); ++c) {
    const int premier = racine(n.coupes[c].front());
    for (int e : n.coupes[c]) {
      n.coupesDe[e].push_back(c);
      // The first seen event, the smaller number, stays the root.
      const int autre = racine(e);
      if (autre != premier) n.groupe[std::max(autre, premier)] = std::min(autre, premier);
    }
  }
  for (int i = 0; i < nombre; ++i) n.groupe[i] = racine(i);
  return n;
}

// The events by level. Both orders keep each group's events on consecutive
// levels, the groups in order of first appearance: the diagram then
// finishes a group before it starts the next, and its width is that of its
// widest group instead of their product.

// Within a group, the least probable events first: little mass goes to the
// branch where one is true, whose nodes are then bounded early, and its
// false branch drops the cut sets that hold it. Among equally probable
// events, those of the most cut sets first, then the first seen. (A
// probability that is not a number goes last.)
std::vector<int> OrdreParProbabilite(const Numerotation& n) {
  const auto cle = [&n](int i) {
    const float p = n.evenements[i]->proba;
    return std::make_tuple(n.groupe[i], std::isnan(p), std::isnan(p) ? 0.0f : p,
                           -static_cast<int>(n.coupesDe[i].size()));
  };
  std::vector<int> ordre(n.evenements.size());
  for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = static_cast<int>(i);
  std::stable_sort(ordre.begin(), ordre.end(), [&cle](int a, int b) { return cle(a) < cle(b); });
  return ordre;
}

// Within a group, each next event is the one that starts the fewest cut sets
// not started yet, less those it ends (its last undecided event), so that
// few cut sets are under way at any level; then the least probable, then the
// first seen.
std::vector<int> OrdreParStructure(const Numerotation& n) {
  const int nombre = static_cast<int>(n.evenements.size());
  std::vector<int> restants(n.coupes.size());  // undecided events of each cut set
  for (std::size_t c = 0; c < n.coupes.size(); ++c) {
    restants[c] = static_cast<int>(n.coupes[c].size());
  }
  std::vector<int> membres;  // undecided events of the current group
  std::vector<int> ordre;
  ordre.reserve(nombre);
  for (int g = 0; g < nombre; ++g) {
    if (n.groupe[g] != g) continue;
    membres.clear();
    for (int i = g; i < nombre; ++i) {
      if (n.groupe[i] == g) membres.push_back(i);
    }
    while (!membres.empty()) {
      std::size_t meilleur = 0;
      std::tuple<int, bool, float, int> meilleureCle{};
      for (std::size_t j = 0; j < membres.size(); ++j) {
        const int e = membres[j];
        int solde = 0;
        for (int c : n.coupesDe[e]) {
          solde += restants[c] == static_cast<int>(n.coupes[c].size());
          solde -= restants[c] == 1;
        }
        const float p = n.evenements[e]->proba;
        const auto cle = std::make_tuple(solde, std::isnan(p), std::isnan(p) ? 0.0f : p, e);
        if (j == 0 || cle < meilleureCle) {
          meilleur = j;
          meilleureCle = cle;
        }
      }
      const int e = membres[meilleur];
      membres.erase(membres.begin() + static_cast<std::ptrdiff_t>(meilleur));
      for (int c : n.coupesDe[e]) --restants[c];
      ordre.push_back(e);
    }
  }
  return ordre;
}

// The cut sets of `n` as increasing lists of levels, and the probability of
// each level's event, for the order `ordre` (the event of each level).
void Niveler(const Numerotation& n, const std::vector<int>& ordre,
             std::vector<std::vector<int>>& coupes, std::vector<double>& probas) {
  std::vector<int> niveauDe(ordre.size());
  probas.resize(ordre.size());
  for (std::size_t l = 0; l < ordre.size(); ++l) {
    niveauDe[ordre[l]] = static_cast<int>(l);
    probas[l] = n.evenements[ordre[l]]->proba;
  }
  coupes.clear();
  for (const std::vector<int>& coupe : n.coupes) {
    std::vector<int>& niveaux = coupes.emplace_back();
    for (int e : coupe) niveaux.push_back(niveauDe[e]);
    std::sort(niveaux.begin(), niveaux.end());
  }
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
                           const ListeEvenements& evenements, const char* nom,
                           long long numeroLigne) {
  const auto trouve = evenements.index.find(std::string_view(nom));
  if (trouve == evenements.index.end()) {
    std::printf("Element d'une coupe %s non declare.\n", nom);
    // The element's name alone may not tell which line is wrong (a blank
    // line among the cut sets names its own line end).
    std::printf("Coupe de la ligne %lld\n", numeroLigne);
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

double ConstructionBDD(const ListeCoupes& liste, double& ecart, bool& bornee) {
  ecart = 0;
  bornee = false;
  if (liste.premiere == nullptr) return 0.0;

  const Numerotation numerotation = Numeroter(liste);
  std::vector<std::vector<int>> coupes;
  std::vector<double> probas;
  Niveler(numerotation, OrdreParProbabilite(numerotation), coupes, probas);
  Diagramme parProbabilite(coupes, probas, kMemoireDiagramme);
  Niveler(numerotation, OrdreParStructure(numerotation), coupes, probas);
  Diagramme parStructure(coupes, probas, kMemoireDiagramme);

  // Neither order suits every list: the first is the better one for dense
  // lists of rare events, the second for lists whose cut sets share few
  // events. Each gets a sixteenth of the developments, then twice as many in
  // turn, until the bounds found so far (every attempt's bounds hold, so the
  // narrowest are kept) agree to within a float's rounding; their middle is
  // then within half that. This costs a small multiple of the better
  // order's time, and at most 15/8 kTravailDiagramme developments in all.
  double minorant = 0;
  double majorant = std::numeric_limits<double>::infinity();
  for (long travail = kTravailDiagramme / 16; travail <= kTravailDiagramme / 2; travail *= 2) {
    for (Diagramme* diagramme : {&parProbabilite, &parStructure}) {
      const Diagramme::Resultat resultat = diagramme->Calculer(kPrecision, travail);
      // A probability that is not a number makes the result none either.
      if (std::isnan(resultat.minorant)) return resultat.minorant;
      minorant = std::max(minorant, resultat.minorant);
      majorant = std::min(majorant, resultat.majorant);
      const double distance = majorant - minorant;
      if (distance <= kArrondiFlottant * minorant) {
        return static_cast<float>(minorant + distance / 2);
      }
    }
  }
  ecart = majorant - minorant;
  bornee = true;
  return static_cast<float>(minorant);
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

  // Cut sets, up to the end of the file. A blank line is held back until a
  // line that is not blank follows: only then is it read, as a cut set, as
  // it always was; blank lines that end the file are no cut sets.
  std::vector<std::string> blanches;
  long long premiereBlanche = 0;
  while (error == 0 && LireLigneEntiere(error, fichier, ligne, numeroLigne)) {
    if (EstBlanche(ligne)) {
      if (blanches.empty()) premiereBlanche = numeroLigne;
      blanches.emplace_back(ligne);
      continue;
    }
    char retenue[kTailleLigne];
    for (std::size_t i = 0; i < blanches.size() && error == 0; ++i) {
      std::memcpy(retenue, blanches[i].c_str(), blanches[i].size() + 1);
      LireCoupe(error, retenue, premiereBlanche + static_cast<long long>(i), evenements, coupes);
    }
    blanches.clear();
    if (error == 0) LireCoupe(error, ligne, numeroLigne, evenements, coupes);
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

  // The first cut sets are decomposed (B, exact to the rounding to float);
  // the others are only bounded by their min-cut upper bound (R), which
  // cannot take the total past 1. When the decision diagram reached its
  // limits, B is a lower bound of the decomposed part and R also holds the
  // gap up to its upper bound: the first form then shows, whatever R.
  ListeCoupes premieres;
  const int n = CoupesApproximation(coupes, kLimiteOrdre, premieres);
  double ecart;
  bool bornee;
  const double b = ConstructionBDD(premieres, ecart, bornee);
  float r = MCUB(coupes, n) + static_cast<float>(ecart);
  if (r + b > 1.0) r = static_cast<float>(1.0 - b);
  if (bornee || r > b / 100) {
    // The percentage is the size of the bounded remainder relative to the
    // decomposed part.
    std::printf("Exact probability (BDD on %i first min cuts, %.1f%%)= %.6g\n", n, 100.0 * r / b,
                r + b);
  } else {
    std::printf("Exact probability = %.6g\n", r + b);
  }
}
