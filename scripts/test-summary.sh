#!/usr/bin/env bash
# Prints one closing line for the whole `make test`: the ctest suites' counts, from their
# JUnit reports, plus each fuzz target that ran its time without a finding. Fails when
# anything failed or a report is missing (a stage that never got to its suites).
# Usage: test-summary.sh FUZZ_RESULTS JUNIT...
set -euo pipefail
fuzz_results=$1
shift
passed=0 failed=0 skipped=0 missing=""
attribute() { # the number in attribute $1 of the <testsuite> element (spread over lines) in file $2
  tr '\n' ' ' <"$2" | grep -o '<testsuite [^>]*>' | head -n 1 |
    sed -n "s/.*[[:space:]]$1=\"\\([0-9]*\\)\".*/\\1/p"
}
for report in "$@"; do
  [ -f "$report" ] || { missing+=" $report"; continue; }
  tests=$(attribute tests "$report")
  fails=$(attribute failures "$report")
  skips=$(attribute skipped "$report")
  passed=$((passed + tests - ${fails:-0} - ${skips:-0}))
  failed=$((failed + ${fails:-0}))
  skipped=$((skipped + ${skips:-0}))
done
if [ -f "$fuzz_results" ]; then
  passed=$((passed + $(grep -c '^passed ' "$fuzz_results" || true)))
  failed=$((failed + $(grep -c '^failed ' "$fuzz_results" || true)))
fi
echo "total: $passed passed, $failed failed, $skipped skipped${missing:+; no report:$missing}"
[ "$failed" -eq 0 ] && [ -z "$missing" ]
