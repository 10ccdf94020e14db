#!/usr/bin/env bash
# Benchmarks, on a release build: wall time and peak memory of whole vorn
# processes on generated models of growing size and, when present, on the
# industrial models beside the project (../shared/models/industrial).
#
#   bench/run.sh [load]        loading (and checking) models
#   bench/run.sh normalize     the rewriting of the top event's cone: whole
#                              processes loading, then loading and
#                              normalizing, and the processor time of the
#                              steps, of module detection and of grouping
#                              (vorn-rewrite)
#   bench/run.sh mcs [MODEL...]  the whole analysis of each industrial model
#                              (or of the models given): load, build the
#                              minimal cutsets without cutoff, compute the
#                              top-event probability, print every cutset to
#                              a file; the cutsets by order and the
#                              probability are shown beside the figures
#   bench/run.sh exact [MODEL...]  the exact top-event probability of each
#                              industrial model (or of the models given)
#                              by decision diagrams, after build system
#                              alone: load, build the system, compute the
#                              probability with probability-method exact;
#                              beside it, the exact figure of the models'
#                              README and whether the printed digits agree
#   bench/run.sh sensitivity [MODEL...]  10,000 sampling tries of each model
#                              with uncertainties (../shared/models/uncertain,
#                              or the models given), 20 quantiles and 20 bins;
#                              the time of a try is the difference with a run
#                              of no try, divided by the tries
#   bench/run.sh measure       peak memory of 10^4 and 10^6 tries of a
#                              one-event model with 100 quantiles and 20 bins
#   bench/run.sh negations     the cutset search on generated trees with
#                              negations (every connective, --gates 2000;
#                              and/or/atleast with negated references under
#                              "and", --negated 0.9 --basics 270 --gates
#                              2200) under growing orders and decreasing
#                              minimum probabilities; runs longer than 60 s
#                              are stopped and shown as "> 60"
#   bench/run.sh curves [MODEL...]  a year of hourly points (8,760 dates) of
#                              each time-dependent model (../shared/models/
#                              timed, or the models given): the probability
#                              curve without and with singular points and
#                              smoothing, and the failure-intensity curve,
#                              each by the rare-event sum (after the
#                              cutsets) and by the exact method (after build
#                              system alone); beside each exact curve, date
#                              by date against the rare-event one: the dates
#                              where it is above, those where both print the
#                              same, and the largest relative gap below
#   bench/run.sh orders [MODEL TOP...]  the exact method's diagrams under the
#                              trial of orders and under each static order
#                              alone (vorn-exact --order K) on a generated
#                              non-coherent tree (--gates 200 --seed 1) and
#                              on edf9203, or on the model and top event
#                              pairs given: nodes kept, largest arena, nodes
#                              made, build time, peak memory; each run
#                              stopped after 20 s
#   bench/run.sh budget        a hopeless case for the exact method (a
#                              generated tree of 2,000 gates, --seed 3,
#                              541 negations) through a vorn script under
#                              bdd-node-budget 10^5, 10^6, 10^7 and the
#                              default: exit status, wall time, peak memory
#                              and the message; each run stopped after 170 s
#   bench/run.sh scale         the whole analysis (as mcs) of tall and wide
#                              generated trees: chains of 10^3 to 10^5 "or"
#                              gates (each over an event of its own, and
#                              then also over one event they all share), an
#                              "and" chain of 10^4, "or" gates over 2.10^4
#                              and 2.10^5 events, an "and" over 2.10^5, and
#                              10^6 one-element cutsets (an "or" over 1000
#                              "or" gates of 1000 events); each run is
#                              stopped after VORN_BENCH_TIMEOUT seconds (600
#                              by default) and shown as "> T"
#   bench/run.sh zelk [MODEL...]  the stand-alone quantifier ZELK on random
#                              cut-set files of up to 500 elements
#                              (vorn-zelk-generate), then on the most probable
#                              cut sets of each industrial model (or of the
#                              models given) up to its limit of 500 elements;
#                              each run is stopped after ZELK_BENCH_TIMEOUT
#                              seconds (60 by default)
#   bench/run.sh cutoff        a tree of 5 independent modules of 100 events
#                              each under one "and" (10^10 minimal cutsets,
#                              vorn-modules-generate, event probabilities
#                              1e-7 to 1e-3) under decreasing minimum
#                              probabilities: load, build, probability,
#                              listing of the cutsets kept
#
# Results are printed as a table; bench/RESULTS.md records them by hand.
# VORN_BENCH_RUNS=N runs each script N times and keeps the fastest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${VORN_BIN:-$root/build/release/bin}"  # VORN_BIN: another build's binaries
out="$root/bench/out"
mkdir -p "$out"
what="${1:-load}"

# Run a program on one input VORN_BENCH_RUNS times (1 by default), each run
# stopped after LIMIT seconds (0: never); print "seconds peak-MB" of the
# fastest run, or ">LIMIT -" when a run was stopped. On a failure the
# program's STREAM (stdout or stderr) is shown. Its output is left in
# $out/stdout.txt and $out/stderr.txt. On a machine shared with other work
# the times of one program vary by tens of percent from run to run.
run_fastest() {  # program, input, limit, stream
  local program="$1" input="$2" limit="$3" stream="$4" runs="${VORN_BENCH_RUNS:-1}" i status
  : >"$out/times.txt"
  for ((i = 0; i < runs; ++i)); do
    status=0
    /usr/bin/time -f "%e %M" -o "$out/time.txt" timeout "$limit" "$program" "$input" \
      >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
    if [ "$status" -eq 124 ]; then echo ">$limit -"; return 0; fi
    [ "$status" -eq 0 ] || {
      echo "$(basename "$program") failed on $input:" >&2; cat "$out/$stream.txt" >&2; return 1; }
    tail -n 1 "$out/time.txt" >>"$out/times.txt"
  done
  sort -n "$out/times.txt" | awk 'NR == 1 { printf "%s %.1f\n", $1, $2 / 1024 }'
}

# vorn on one script, without a limit or stopped after VORN_BENCH_TIMEOUT
# seconds (600 by default); ZELK on one file, stopped after
# ZELK_BENCH_TIMEOUT seconds (60 by default).
measure() { run_fastest "$bin/vorn" "$1" 0 stderr; }
measure_limited() { run_fastest "$bin/vorn" "$1" "${VORN_BENCH_TIMEOUT:-600}" stderr; }
measure_zelk() { run_fastest "$bin/ZELK" "$1" "${ZELK_BENCH_TIMEOUT:-60}" stdout; }

# The probabilities of the basic events and the cut sets of a model, names
# only, most probable first.
zelk_script() {  # model file, top event, script file
  cat >"$3" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <build> <minimal-cutsets top-event="$2"/> </build>
  <compute> <probabilities-of-basic-events output="$out/zelk/basic-events.txt"/> </compute>
  <print>
    <minimal-cutsets top-event="$2" output="$out/zelk/cutsets.txt"
      print-minimal-cutset-rank="off" print-minimal-cutset-order="off"
      print-minimal-cutset-probability="off" print-minimal-cutset-contribution="off"/>
  </print>
</vorn>
XML
}

load_script() {  # model file, top event, script file
  cat >"$3" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <check> <model/> </check>
</vorn>
XML
}

normalize_script() {  # model file, top event, script file
  cat >"$3" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <normalize top-event="$2"/>
  <check> <model/> </check>
</vorn>
XML
}

mcs_script() {  # model file, top event, script file
  cat >"$3" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <build> <minimal-cutsets top-event="$2"/> </build>
  <compute>
    <probability top-event="$2" output="$out/probability.txt"/>
    <orders top-event="$2" output="$out/orders.txt"/>
  </compute>
  <print> <minimal-cutsets top-event="$2" output="$out/cutsets.txt"/> </print>
</vorn>
XML
}

sensitivity_script() {  # model file, top event, tries, quantiles, bins, script file
  cat >"$6" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <build> <minimal-cutsets top-event="$2"/> </build>
  <compute>
    <orders top-event="$2" output="$out/orders.txt"/>
    <sensitivity top-event="$2" number-of-tries="$3" number-of-quantiles="$4"
                 number-of-bins="$5" output="$out/sensitivity.txt"/>
  </compute>
</vorn>
XML
}

curve_script() {  # model file, top event, form (plain|refined|intensity), script file, [method]
  # rare-event (the default) reads the minimal cutsets; exact reads only the
  # system of the top event, so its script builds that alone.
  local element method="${5:-rare-event}" build attribute=""
  build='<minimal-cutsets top-event="'$2'"/>'
  if [ "$method" = exact ]; then
    build='<system top-event="'$2'"/>'
    attribute=' probability-method="exact"'
  fi
  case "$3" in
    plain) element='<probability top-event="'$2'"'$attribute' last-date="8760" step="1" add-singular-points="off" smooth-curve="off" print-average-unavailability="on" print-safety-integrity-level="on" output="'$out/curve.txt'"/>' ;;
    refined) element='<probability top-event="'$2'"'$attribute' last-date="8760" step="1" print-average-unavailability="on" print-safety-integrity-level="on" output="'$out/curve.txt'"/>' ;;
    intensity) element='<failure-intensity top-event="'$2'"'$attribute' last-date="8760" step="1" print-average-conditional-failure-intensity="on" print-unreliability="on" print-probability-of-failure-per-hour="on" print-safety-integrity-level="on" output="'$out/curve.txt'"/>' ;;
  esac
  cat >"$4" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <build> $build </build>
  <compute> $element </compute>
</vorn>
XML
}

negation_script() {  # model file, option name, option value, script file
  cat >"$4" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$1"/> </load>
  <set> <option name="top-event" value="top"/> <option name="$2" value="$3"/> </set>
  <build> <minimal-cutsets/> </build>
  <print>
    <orders output="$out/orders.txt"/>
    <walk-statistics output="$out/walk.txt"/>
  </print>
</vorn>
XML
}

case "$what" in
  negations)
    printf '%-8s %-8s %8s %8s %10s %12s\n' model cutoff "wall s" "peak MB" cutsets branchings
    for tree in "all-3:--gates 2000 --seed 3" "all-5:--gates 2000 --seed 5" \
                "and-1:--gates 2200 --seed 1 --negated 0.9 --basics 270" \
                "and-3:--gates 2200 --seed 3 --negated 0.9 --basics 270"; do
      name="${tree%%:*}"
      model="$out/negations-$name.xml"
      [ -f "$model" ] || "$bin/vorn-generate" ${tree#*:} --output "$model"
      for cut in order:2 order:3 order:4 order:6 probability:1e-8 probability:1e-12; do
        option=maximum-order; [ "${cut%%:*}" = probability ] && option=minimum-probability
        negation_script "$model" "$option" "${cut#*:}" "$out/negations.xml"
        rm -f "$out/orders.txt" "$out/walk.txt"
        if timeout 60 /usr/bin/time -f "%e %M" -o "$out/time.txt" "$bin/vorn" "$out/negations.xml" \
             >/dev/null 2>&1; then
          read -r secs kb <"$out/time.txt"
          printf '%-8s %-8s %8s %8.1f %10s %12s\n' "$name" "${cut#*:}" "$secs" \
            "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" \
            "$(awk '$1 == "total" { print $2 }' "$out/orders.txt")" \
            "$(awk '$1 == "#branching" { print $2 }' "$out/walk.txt")"
        else
          printf '%-8s %-8s %8s %8s %10s %12s\n' "$name" "${cut#*:}" "> 60" - - -
        fi
      done
    done
    ;;
  sensitivity)
    shift || true
    models=("$@")
    if [ ${#models[@]} -eq 0 ] && [ -d "$root/../shared/models/uncertain" ]; then
      models=("$root"/../shared/models/uncertain/*.xml)
    fi
    printf '%-22s %10s %8s %8s %8s %10s %12s %12s\n' model cutsets "0 try s" "wall s" "peak MB" \
      "ms/try" "ns/cutset" mean
    for model in "${models[@]}"; do
      sensitivity_script "$model" r1 0 20 20 "$out/sensitivity.xml"
      read -r base _ < <(measure "$out/sensitivity.xml")
      sensitivity_script "$model" r1 10000 20 20 "$out/sensitivity.xml"
      read -r secs mb < <(measure "$out/sensitivity.xml")
      cutsets=$(awk '$1 == "total" { print $2 }' "$out/orders.txt")
      printf '%-22s %10s %8s %8s %8s %10s %12s %12s\n' "$(basename "$model" .xml)" "$cutsets" "$base" \
        "$secs" "$mb" \
        "$(awk -v a="$base" -v b="$secs" 'BEGIN { printf "%.4f", (b - a) / 10 }')" \
        "$(awk -v a="$base" -v b="$secs" -v n="$cutsets" 'BEGIN { printf "%.2f", (b - a) * 1e5 / n }')" \
        "$(awk 'NR == 2 { print $2 }' "$out/sensitivity.txt")"
    done
    ;;
  measure)
    cat >"$out/one-event.xml" <<XML
<?xml version="1.0"?>
<open-psa>
  <define-gate name="top"><or><basic-event name="e"/></or></define-gate>
  <define-basic-event name="e"><lognormal-deviate><float value="0.001"/><float value="3"/><float value="0.95"/></lognormal-deviate></define-basic-event>
</open-psa>
XML
    printf '%10s %8s %8s\n' tries "wall s" "peak MB"
    for tries in 10000 1000000; do
      sensitivity_script "$out/one-event.xml" top "$tries" 100 20 "$out/sensitivity.xml"
      read -r secs mb < <(measure "$out/sensitivity.xml")
      printf '%10s %8s %8s\n' "$tries" "$secs" "$mb"
    done
    ;;
  curves)
    shift || true
    models=("$@")
    if [ ${#models[@]} -eq 0 ] && [ -d "$root/../shared/models/timed" ]; then
      models=("$root"/../shared/models/timed/*.xml)
    fi
    printf '%-18s %-10s %-10s %8s %8s %8s %10s %12s  %s\n' model method curve points "wall s" "peak MB" \
      "ms/point" average "exact against rare-event"
    for model in "${models[@]}"; do
      for method in rare-event exact; do
        # The load and the cutsets (or the system alone, for exact), to
        # take out of the time per point.
        if [ "$method" = exact ]; then
          cat >"$out/base.xml" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$model"/> </load>
  <build> <system top-event="r1"/> </build>
</vorn>
XML
        else
          mcs_script "$model" r1 "$out/base.xml"
        fi
        read -r base _ < <(measure "$out/base.xml")
        for form in plain refined intensity; do
          curve_script "$model" r1 "$form" "$out/curve.xml" "$method"
          read -r secs mb < <(measure "$out/curve.xml")
          cp "$out/curve.txt" "$out/curve-$form-$method.txt"
          points=$(awk 'NR > 1 && $1 ~ /^[0-9.e+-]+$/ && !sil { n++ } $1 == "SIL" { sil = 1 } END { print n + 0 }' "$out/curve.txt")
          # Point by point (same dates in both curves): the dates where the
          # exact value passes the rare-event one by more than the printed
          # digits allow, those where the two are equal, and the largest
          # gap below it (relative to the rare-event value).
          compare=""
          if [ "$method" = exact ]; then
            compare="$(paste "$out/curve-$form-rare-event.txt" "$out/curve.txt" | awk -F'\t' -v half="$(head -1 "$out/curve.txt" | awk -F'\t' '{ print NF }')" '
              NR == 1 { next } $1 == "SIL" { exit }
              $1 ~ /^[0-9.e+-]+$/ {
                r = $2; e = $(half + 2)
                if ($1 != $(half + 1)) { bad++ }
                if (e > r * (1 + 1e-5)) above++
                if (e == r) same++
                if (r > 0 && (r - e) / r > gap) { gap = (r - e) / r; at = $1 }
              }
              END { if (bad) printf "dates differ"; else printf "above %d, equal %d, largest gap %.2f%% at %s", above, same, gap * 100, at }')"
          fi
          printf '%-18s %-10s %-10s %8s %8s %8s %10s %12s  %s\n' "$(basename "$model" .xml)" "$method" "$form" \
            "$points" "$secs" "$mb" \
            "$(awk -v a="$base" -v b="$secs" -v n="$points" 'BEGIN { printf "%.3f", (b - a) * 1000 / n }')" \
            "$(awk '$1 == "average" { print $2 }' "$out/curve.txt")" "$compare"
        done
      done
    done
    ;;
  orders)
    shift || true
    pairs=("$@")
    if [ ${#pairs[@]} -eq 0 ]; then
      model="$out/orders-all-1-200.xml"
      [ -f "$model" ] || "$bin/vorn-generate" --gates 200 --seed 1 --output "$model"
      pairs=("$model" top)
      industrial="$root/../shared/models/industrial/edf9203.xml"
      [ -f "$industrial" ] && pairs+=("$industrial" r1)
    fi
    printf '%-16s %-12s %10s %10s %10s %11s %8s %8s %s\n' model order nodes arena made "diagrams s" "wall s" \
      "peak MB" "kept"
    for ((p = 0; p + 1 < ${#pairs[@]}; p += 2)); do
      model="${pairs[p]}" top="${pairs[p + 1]}"
      for order in trial 0 1 2 3 4; do
        args=("$model" "$top" --modules)
        [ "$order" = trial ] || args+=(--order "$order")
        status=0
        /usr/bin/time -f "%e %M" -o "$out/time.txt" timeout 20 "$bin/vorn-exact" "${args[@]}" \
          >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
        name="$order"
        [ "$order" = trial ] || name="$(awk '/^orders:/ { for (i = 2; i < NF; i += 2) if ($(i + 1) > 0) print $i }' "$out/stdout.txt")"
        if [ "$status" -ne 0 ]; then
          printf '%-16s %-12s %s\n' "$(basename "$model" .xml)" "$order" \
            "$([ "$status" -eq 124 ] && echo "> 20 s" || head -1 "$out/stderr.txt")"
          continue
        fi
        printf '%-16s %-12s %10s %10s %10s %11s %8s %8s %s\n' "$(basename "$model" .xml)" "$name" \
          "$(awk '$1 == "diagrams" { print $4 }' "$out/stdout.txt")" \
          "$(awk '$1 == "diagrams" { print $7 }' "$out/stdout.txt")" \
          "$(awk '$1 == "diagrams" { print $9 }' "$out/stdout.txt")" \
          "$(awk '$1 == "systems" { print $5 }' "$out/stdout.txt")" \
          "$(awk '{ print $1 }' "$out/time.txt" | tail -1)" \
          "$(awk '{ printf "%.1f", $2 / 1024 }' "$out/time.txt" | tail -1)" \
          "$(awk '/^orders:/ { for (i = 2; i < NF; i += 2) if ($(i + 1) > 0) printf "%s %s ", $i, $(i + 1) }' "$out/stdout.txt")"
      done
    done
    ;;
  budget)
    model="$out/budget-all-3.xml"
    [ -f "$model" ] || "$bin/vorn-generate" --gates 2000 --seed 3 --output "$model"
    printf '%-10s %6s %8s %8s  %s\n' budget status "wall s" "peak MB" message
    for budget in 100000 1000000 10000000 0; do
      cat >"$out/budget.xml" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$model"/> </load>
  <build> <system top-event="top"/> </build>
  <compute> <probability top-event="top" probability-method="exact" bdd-node-budget="$budget" output="$out/budget.txt"/> </compute>
</vorn>
XML
      status=0
      /usr/bin/time -f "%e %M" -o "$out/time.txt" timeout 170 "$bin/vorn" "$out/budget.xml" \
        >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
      printf '%-10s %6s %8s %8s  %s\n' "$budget" "$([ "$status" -eq 124 ] && echo stopped || echo "$status")" \
        "$(awk '{ t = $1 } END { print t }' "$out/time.txt")" \
        "$(awk '{ m = $2 } END { printf "%.1f", m / 1024 }' "$out/time.txt")" \
        "$(grep -h "node budget" "$out/stdout.txt" "$out/stderr.txt" | head -1)"
    done
    ;;
  scale)
    # The generator comes from this build (VORN_BIN may name another
    # build's engine, for figures before a change).
    generate="$root/build/release/bin/vorn-generate"
    printf '%-26s %10s %8s %8s %12s  %s\n' model cutsets "wall s" "peak MB" probability \
      "by order (1, 2, ...)"
    for shape in "chain-1000:--chain --gates 1000" "chain-10000:--chain --gates 10000" \
                 "chain-100000:--chain --gates 100000" \
                 "shared-chain-1000:--chain --shared --gates 1000" \
                 "shared-chain-10000:--chain --shared --gates 10000" \
                 "shared-chain-100000:--chain --shared --gates 100000" \
                 "and-chain-10000:--chain --connective and --gates 10000" \
                 "wide-or-20000:--wide 20000" "wide-or-200000:--wide 200000" \
                 "wide-and-200000:--wide 200000 --connective and" \
                 "or-of-1000-ors-of-1000:--wide 1000000 --groups 1000"; do
      name="${shape%%:*}"
      model="$out/scale-$name.xml"
      [ -f "$model" ] || "$generate" ${shape#*:} --output "$model"
      mcs_script "$model" top "$out/mcs.xml"
      rm -f "$out/cutsets.txt" "$out/orders.txt" "$out/probability.txt"
      read -r secs mb < <(measure_limited "$out/mcs.xml")
      if [[ "$secs" == ">"* ]]; then
        printf '%-26s %10s %8s %8s %12s\n' "$name" - "$secs" - -
        continue
      fi
      printf '%-26s %10s %8s %8s %12s  %s\n' "$name" "$(wc -l <"$out/cutsets.txt")" "$secs" "$mb" \
        "$(awk 'NR == 2 { print $3 }' "$out/probability.txt")" \
        "$(awk 'NR > 1 && $1 != "total" { c[$1] = $2; if ($1 > h) h = $1 }
                END { if (h > 10) printf "%d of order %d", c[h], h;
                      else for (k = 1; k <= h; ++k) printf "%d ", c[k] + 0 }' "$out/orders.txt")"
    done
    ;;
  mcs)
    shift || true
    models=("$@")
    if [ ${#models[@]} -eq 0 ] && [ -d "$root/../shared/models/industrial" ]; then
      models=("$root"/../shared/models/industrial/*.xml)
    fi
    printf '%-10s %10s %8s %8s %12s %12s  %s\n' model cutsets "wall s" "peak MB" "cutsets/s" \
      probability "by order (1, 2, ...)"
    for model in "${models[@]}"; do
      mcs_script "$model" r1 "$out/mcs.xml"
      # Truncating the last model's listing (up to gigabytes) is not part of
      # this run.
      rm -f "$out/cutsets.txt"
      read -r secs mb < <(measure "$out/mcs.xml")
      lines=$(wc -l <"$out/cutsets.txt")
      printf '%-10s %10s %8s %8s %12s %12s  %s\n' "$(basename "$model" .xml)" "$lines" "$secs" "$mb" \
        "$(awk -v n="$lines" -v s="$secs" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')" \
        "$(awk 'NR == 2 { print $3 }' "$out/probability.txt")" \
        "$(awk 'NR > 1 && $1 != "total" { c[$1] = $2; if ($1 > h) h = $1 }
                END { for (k = 1; k <= h; ++k) printf "%d ", c[k] + 0 }' "$out/orders.txt")"
    done
    ;;
  exact)
    shift || true
    models=("$@")
    if [ ${#models[@]} -eq 0 ] && [ -d "$root/../shared/models/industrial" ]; then
      models=("$root"/../shared/models/industrial/*.xml)
    fi
    readme="$root/../shared/models/README.md"
    printf '%-10s %8s %8s %12s %12s %s\n' model "wall s" "peak MB" probability reference same
    for model in "${models[@]}"; do
      name="$(basename "$model" .xml)"
      cat >"$out/exact.xml" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$model"/> </load>
  <build> <system top-event="r1"/> </build>
  <compute> <probability top-event="r1" probability-method="exact" output="$out/exact.txt"/> </compute>
</vorn>
XML
      read -r secs mb < <(measure "$out/exact.xml")
      probability="$(awk 'NR == 2 { print $3 }' "$out/exact.txt")"
      # The README's table: the exact probability is its seventh column.
      reference="$( [ -f "$readme" ] && awk -F'|' -v m="$name" \
        '{ gsub(/ /, "", $2) } $2 == m { gsub(/ /, "", $8); print $8 }' "$readme")"
      printf '%-10s %8s %8s %12s %12s %s\n' "$name" "$secs" "$mb" "$probability" "${reference:--}" \
        "$( [ "$probability" = "$reference" ] && echo yes || echo no)"
    done
    ;;
  load)
    printf '%-28s %10s %10s %10s\n' model "size MB" "wall s" "peak MB"
    for n in 1000 10000 100000; do
      for kind in random chain; do
        model="$out/$kind-$n.xml"
        flag=""; [ "$kind" = chain ] && flag="--chain"
        [ -f "$model" ] || "$bin/vorn-generate" --gates "$n" --seed 1 $flag --output "$model"
        load_script "$model" top "$out/load.xml"
        read -r secs mb < <(measure "$out/load.xml")
        printf '%-28s %10.1f %10s %10s\n' "$kind-$n" "$(du -m "$model" | cut -f1)" "$secs" "$mb"
      done
    done
    if [ -d "$root/../shared/models/industrial" ]; then
      for model in "$root"/../shared/models/industrial/*.xml; do
        load_script "$model" r1 "$out/load.xml"
        read -r secs mb < <(measure "$out/load.xml")
        printf '%-28s %10s %10s %10s\n' "$(basename "$model" .xml)" "-" "$secs" "$mb"
      done
    fi
    ;;
  normalize)
    # Seconds and peak MB of whole processes (load alone, load + normalize),
    # then processor seconds of the steps as vorn-rewrite times them: the
    # normalization (completion to duplicate removal), module detection and
    # children grouping, and the number of events left in the cone.
    printf '%-22s %8s %8s %8s %8s %9s %8s %8s %8s\n' model "load s" "load MB" \
      "norm s" "norm MB" "steps s" "modules" "groups" "cone"
    row() {  # label, model file, top event
      local steps
      load_script "$2" "$3" "$out/load.xml"
      read -r ls lm < <(measure "$out/load.xml")
      normalize_script "$2" "$3" "$out/normalize.xml"
      read -r ns nm < <(measure "$out/normalize.xml")
      # The normal-form check at the end may fail (a "not" over a formula
      # stays as it is): the times are printed all the same.
      steps="$("$bin/vorn-rewrite" "$2" "$3" 2>/dev/null || true)"
      printf '%-22s %8s %8s %8s %8s %9s %8s %8s %8s\n' "$1" "$ls" "$lm" "$ns" "$nm" \
        "$(awk '$1 != "load" && $1 != "detect-modules" && $1 != "group-children" &&
                $1 != "check-normal-form" { s += $2 } END { printf "%.3f", s }' <<<"$steps")" \
        "$(awk '$1 == "detect-modules" { print $2 }' <<<"$steps")" \
        "$(awk '$1 == "group-children" { print $2 }' <<<"$steps")" \
        "$(awk '$1 == "check-normal-form" { print $3 }' <<<"$steps")"
    }
    for n in 1000 10000 100000; do
      for kind in random coherent chain; do
        model="$out/$kind-$n.xml"
        flag=""; [ "$kind" = chain ] && flag="--chain"; [ "$kind" = coherent ] && flag="--coherent"
        [ -f "$model" ] || "$bin/vorn-generate" --gates "$n" --seed 1 $flag --output "$model"
        row "$kind-$n" "$model" top
      done
    done
    if [ -d "$root/../shared/models/industrial" ]; then
      for model in "$root"/../shared/models/industrial/*.xml; do
        row "$(basename "$model" .xml)" "$model" r1
      done
    fi
    ;;
  zelk)
    shift || true
    mkdir -p "$out/zelk"
    # Cut sets, elements (total order) and events of the part ZELK decomposes
    # (the first cut sets up to a total order of 500), the time, the memory
    # and the exact line's value ("~" marks the first form, "bounds ... %"
    # the percentage of its bounded part).
    printf '%-34s %7s %8s %6s %8s %8s  %s\n' input cutsets elements events "wall s" "peak MB" "exact line"
    row() {  # label, file
      local secs mb line
      read -r secs mb < <(measure_zelk "$2")
      line="$(grep '^Exact probability' "$out/stdout.txt" || true)"
      [[ "$secs" == ">"* ]] && line="(stopped)"
      printf '%-34s %7s %8s %6s %8s %8s  %s\n' "$1" \
        $(awk -F'\t' 'f && total < 500 { n++; total += NF; for (i = 1; i <= NF; ++i) e[$i] = 1 }
                      !f && !/\t/ { f = 1 } END { printf "%d %d %d", n, total, length(e) }' "$2") \
        "$secs" "$mb" \
        "$(sed -E 's/^Exact probability = (.*)/\1/;
                   s/^Exact probability \(BDD on [0-9]+ first min cuts, (.*)%\)= (.*)/~\2 (bounds \1%)/' <<<"$line")"
    }
    generated() {  # label, generator arguments
      local file="$out/zelk/${1//[^A-Za-z0-9.-]/_}.txt"
      [ -f "$file" ] || "$bin/vorn-zelk-generate" "${@:2}" --output "$file"
      row "$1" "$file"
    }
    for seed in 1 2 3; do
      generated "100 of order 5 / 50, seed $seed" --cutsets 100 --order 5 --events 50 --seed "$seed"
    done
    for seed in 1 2 3; do
      generated "250 of order 2 / 50, seed $seed" --cutsets 250 --order 2 --events 50 --seed "$seed"
    done
    generated "250 of order 2 / 500" --cutsets 250 --order 2 --events 500 --seed 1
    generated "250 of order 2 / 100" --cutsets 250 --order 2 --events 100 --seed 1
    generated "250 of order 2 / 200" --cutsets 250 --order 2 --events 200 --seed 1
    generated "166 of order 3 / 100" --cutsets 166 --order 3 --events 100 --seed 1
    generated "100 of order 5 / 400" --cutsets 100 --order 5 --events 400 --seed 1
    generated "50 of order 10 / 30" --cutsets 50 --order 10 --events 30 --seed 1
    generated "25 of order 20 / 40" --cutsets 25 --order 20 --events 40 --seed 1
    generated "100 of order 5 / 50, p 0.01-0.5" --cutsets 100 --order 5 --events 50 --seed 1 \
      --probabilities 0.01 0.5
    generated "100 of order 5 / 50, p 0.5" --cutsets 100 --order 5 --events 50 --seed 1 \
      --probabilities 0.5 0.5
    generated "50 of order 10 / 30, p 0.5" --cutsets 50 --order 10 --events 30 --seed 1 \
      --probabilities 0.5 0.5
    generated "50 of order 10 / 50, p 0.5" --cutsets 50 --order 10 --events 50 --seed 1 \
      --probabilities 0.5 0.5
    generated "166 of order 3 / 60, p 0.2" --cutsets 166 --order 3 --events 60 --seed 1 \
      --probabilities 0.2 0.2

    models=("$@")
    if [ ${#models[@]} -eq 0 ] && [ -d "$root/../shared/models/industrial" ]; then
      models=("$root"/../shared/models/industrial/*.xml)
    fi
    for model in "${models[@]}"; do
      zelk_script "$model" r1 "$out/zelk/cutsets.xml"
      rm -f "$out/zelk/cutsets.txt"
      "$bin/vorn" "$out/zelk/cutsets.xml" >/dev/null
      # ZELK's input: "name<TAB>probability" per event, an empty line, then
      # the most probable cut sets while their total order is below 500.
      {
        awk -F'\t' '$1 == "Pr" { print $2 "\t" $4 }' "$out/zelk/basic-events.txt"
        echo
        awk -F'\t' 'total >= 500 { exit } { print; total += NF }' "$out/zelk/cutsets.txt"
      } >"$out/zelk/$(basename "$model" .xml).txt"
      rm -f "$out/zelk/cutsets.txt"
      row "$(basename "$model" .xml)" "$out/zelk/$(basename "$model" .xml).txt"
    done
    ;;
  cutoff)
    "$bin/vorn-modules-generate" --modules 5 --width 100 --output "$out/modules.xml"
    printf '%-8s %10s %8s %8s\n' cutoff cutsets "wall s" "peak MB"
    for cutoff in 1e-14 1e-15 1e-16 1e-17 1e-18; do
      cat >"$out/cutoff.xml" <<XML
<?xml version="1.0"?>
<vorn>
  <load> <model input="$out/modules.xml"/> </load>
  <set> <option name="top-event" value="top"/> <option name="minimum-probability" value="$cutoff"/> </set>
  <build> <minimal-cutsets/> </build>
  <compute> <probability output="$out/probability.txt"/> </compute>
  <print> <minimal-cutsets output="$out/cutsets.txt"/> </print>
</vorn>
XML
      rm -f "$out/cutsets.txt"
      read -r secs mb < <(measure "$out/cutoff.xml")
      printf '%-8s %10s %8s %8s\n' "$cutoff" "$(wc -l <"$out/cutsets.txt")" "$secs" "$mb"
    done
    ;;
  *) echo "usage: bench/run.sh [load|normalize|mcs [MODEL...]|sensitivity [MODEL...]|measure|curves [MODEL...]|orders [MODEL TOP...]|budget|scale|zelk [MODEL...]|cutoff]" >&2; exit 2 ;;
esac
