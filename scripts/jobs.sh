# SPDX-License-Identifier: Apache-2.0
# Sourced by every script that builds or runs tests: one setting for how many
# jobs run in parallel, CORVANE_JOBS (on a shared machine), else one per core.
jobs=${CORVANE_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "CORVANE_JOBS must be a positive number of jobs, not \"$jobs\"" >&2
  exit 64
fi
