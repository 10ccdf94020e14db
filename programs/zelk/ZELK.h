#pragma once
// ZELK, the stand-alone cut-set quantifier.
//
// `ZELK FILE` reads a text file of basic-event probabilities followed by
// minimal cut sets and prints, on the standard output, three approximations
// of the top-event probability: the sum of the cut-set probabilities, the
// min-cut upper bound, and the probability of the union of the first cut
// sets (up to a total order of 500), computed with a decision diagram to the
// rounding to single precision, completed by the min-cut upper bound of the
// cut sets left out. The other probabilities are computed in single
// precision. The program links nothing of the engine.
//
// Input file, read line by line (at most 999 bytes per line, its line feed
// included; a longer line ends the program with status 1):
// - events: "name<TAB>probability" per line, the probability read as a float
//   (when it cannot be read, the probability of the previous event line is
//   used again, 0 for the first line). The first line without a tab ends the
//   events and is otherwise ignored. A name is at most 255 bytes.
// - cut sets: every following line is one cut set whose elements are the
//   texts between tabs, the text after the last tab being the last element.
//   The line is cut at its first carriage return or line feed, unless it is
//   made of nothing else: such a line names a single element made of those
//   characters (an empty line names "\n", which no event can bear).
//   Blank lines (spaces, tabs and line ends only) that end the file are no
//   cut sets; one followed by a cut set is read as one, and so stops the
//   run as an undeclared element.
//
// Report: the banner "ZELK - V1.2" and an empty line, the number of event
// lines, the number of cut-set lines, "SumOfProduct", "MinCutUpperBound" and
// the exact line. When the bound R of the cut sets left out of the
// decomposition exceeds 1% of the decomposed part B, the exact line names
// the number of decomposed cut sets and the size of R relative to B
// (100 R / B, in percent) before R + B.
//
// The decision diagram of the exact line is bounded in memory
// (kMemoireDiagramme) and in work (kTravailDiagramme developments, at most
// a few seconds). Lists that need more, such as dense cut sets of likely
// events (order 5 over 50 events that fail 1% to 50% of the time) or a few
// hundred pairs or triples over 100 to 200 events, have parts of their
// diagram bounded from below and above instead of developed. When the
// bounds are further apart than a float's rounding, B is the lower bound of
// the decomposed part, R also holds the gap up to its upper bound, and the
// exact line takes the first form whatever the size of R.
//
// Exit status: 0 after a report, 1 after any failure (no argument, a file
// that cannot be read, an undeclared element, a line or a name too long).
// Failures follow the error-flag convention (int& error first, set to 1,
// never cleared): the reading stops at the first one and main returns the
// flag, so that the whole work on a file can also be run from a function
// (EvaluerFichier) that always returns to its caller.

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "programs/zelk/Reserve.h"

// Size of the line buffer: 999 bytes of a line and the terminating zero.
constexpr int kTailleLigne = 1000;
// Longest event or element name, in bytes.
constexpr int kLongueurNomMax = 255;
// Total order of the first cut sets given to the decomposition.
constexpr int kLimiteOrdre = 500;
// Memory of the decision diagram of the exact line, in bytes, and the most
// nodes it develops in all (a third of a microsecond to a microsecond each);
// ConstructionBDD spends at most 15/8 of that.
constexpr long kMemoireDiagramme = 64L << 20;
constexpr long kTravailDiagramme = 1L << 20;
// Relative distance between the bounds of the exact line's probability that
// the diagram aims at (2^-26), and the most it may be for the probability to
// count as exact: the rounding to float (2^-24).
constexpr double kPrecision = 1.0 / (1 << 26);
constexpr double kArrondiFlottant = 1.0 / (1 << 24);

// A declared basic event.
struct Evenement {
  const char* nom;  // zero-terminated, at most kLongueurNomMax bytes
  float proba;
  Evenement* suivant;  // the event declared just before this one
};

// The declared events, from the last declared to the first. Every
// declaration is counted, even of a name already declared; a name resolves
// to its last declaration.
struct ListeEvenements {
  int nombre = 0;
  Evenement* premier = nullptr;
  Reserve memoire;                                         // the records and their names
  std::unordered_map<std::string_view, Evenement*> index;  // name -> last declaration
};

// One occurrence of an event in a cut set.
struct Element {
  Evenement* evenement;
  Element* suivant;
};

// A cut set: `ordre` counts its elements (an event listed twice counts
// twice) and `proba` is the float product of their probabilities.
struct Coupe {
  int ordre;
  float proba;
  Coupe* suivante;
  Element* premier;
};

// Cut sets in the order they were appended. The list owns, through its
// reserve, the records it made; elements shared with another list (see
// CoupesApproximation) belong to that other list.
struct ListeCoupes {
  int nombre = 0;
  Coupe* premiere = nullptr;
  Coupe* derniere = nullptr;
  Reserve memoire;
};

// Empties an event list and gives back its records.
void InitEvenements(ListeEvenements& liste);

// Declares an event in front of the list and returns it. `nom` holds at most
// kLongueurNomMax bytes; it is copied.
Evenement* ajouterEvenements(ListeEvenements& liste, std::string_view nom, float proba);

// Empties a cut-set list and gives back the records it made.
void InitListeCoupes(ListeCoupes& liste);

// Appends an empty cut set (order 0, probability 1) to the list and returns it.
Coupe* CreerCoupe(ListeCoupes& liste);

// Puts the event named `nom` (zero-terminated, at most kLongueurNomMax bytes)
// in front of the elements of `coupe`, which belongs to `liste`: the order
// grows by one and the probability is multiplied by the event's. A name that
// no event bears prints "Element d'une coupe NAME non declare.", then
// "Coupe de la ligne N" with `numeroLigne`, the cut set's line in the file
// (counted from 1), and fails through erreur, leaving the cut set as it was.
void AjouterCoupeEvenement(int& error, ListeCoupes& liste, Coupe* coupe,
                           const ListeEvenements& evenements, const char* nom,
                           long long numeroLigne);

// Gives back the records the list made and leaves it empty.
void SupprimerListeCoupes(ListeCoupes& liste);

// Probability of the union of the cut sets of `liste` (0 when empty), from a
// decision diagram (see Diagramme) asked for bounds kPrecision apart. Events
// that share no cut set, even through others, form groups that take
// consecutive levels; within a group they are ordered by increasing
// probability, then by decreasing number of cut sets holding them, then by
// first appearance. An event listed twice in a cut set counts once. When the
// bounds are within kArrondiFlottant of each other, returns their middle
// rounded to float, `ecart` 0 and `bornee` false. Otherwise (the diagram
// reached its limits) returns the lower bound rounded to float, `ecart` the
// distance to the upper bound and `bornee` true.
double ConstructionBDD(const ListeCoupes& liste, double& ecart, bool& bornee);

// Float sum of the cut-set probabilities, 1 when the sum exceeds 1.
float SOP(const ListeCoupes& liste);

// Min-cut upper bound 1 - prod(1 - p) over the cut sets after the first
// `ignorees` ones, in float; 0 when none is left.
float MCUB(const ListeCoupes& liste, int ignorees);

// Copies into `copie` (empty on entry) the first cut sets of `liste`, in
// order, as long as the total order of those copied so far is below
// `limite` (>= 1); the last copy may carry the total past it. The copies
// share the elements of `liste`, which must outlive them. Returns the number
// of copies.
int CoupesApproximation(const ListeCoupes& liste, int limite, ListeCoupes& copie);

// Prints "ERREUR:" and a line feed, then `texte`, and sets the error flag.
void erreur(int& error, const char* texte);

// How reading one line ended.
enum class Lecture { Ligne, Fin, TropLongue, Echec };

// Reads the next line of `fichier`, its line feed included, into `ligne`
// and ends it with a zero byte. Returns Fin when nothing is left, TropLongue
// when the line holds more than kTailleLigne - 1 bytes (the rest of it is
// not read), Echec on a read error.
Lecture LireLigne(std::FILE* fichier, char (&ligne)[kTailleLigne]);

// Reads the events and the cut sets of `fichier` into the two lists (empty on
// entry). Fails, after the messages above, at the first undeclared element,
// line or name too long, or read error ("Fichier non lisible"); the lists
// then hold what was read before it.
void LireFichier(int& error, std::FILE* fichier, ListeEvenements& evenements,
                 ListeCoupes& coupes);

// Everything the program does with an open file (left open), after the
// banner: reads it, then prints the counts and the three approximations.
// Fails, printing no report, when the reading fails. Every record is given
// back before it returns.
void EvaluerFichier(int& error, std::FILE* fichier);
