# SPDX-License-Identifier: GPL-3.0-or-later
# Quorvale: make run (build and start), make test (build and run every test).
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
SANITIZE ?= 0
CMAKE_FLAGS ?=
# Line tables only: backtraces and sanitizer reports keep their file and line,
# and the build, most of the time make test takes, is a third faster.
DEBUG_INFO ?= -g1
# Many tests wait on the disk (every replacement is flushed) or on a child
# process: twice as many tests as cores keep the cores busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))

DEB_PACKAGES := build-essential cmake pkg-config git \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev llvm clang-tidy clang-format \
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev \
  fonts-liberation fontconfig \
  libcli11-dev nlohmann-json3-dev \
  xvfb xauth xdotool imagemagick poppler-utils python3 valgrind \
  dpkg-dev help2man man-db appstream desktop-file-utils lintian locales strace
# The C library locales the tests switch to (setlocale needs them generated).
TEST_LOCALES := en_US de_DE fr_FR en_GB de_CH ja_JP

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test check-tidy check-sanitize bench bench-gui bench-pdf fuzz fuzz-run fuzz-long fuzz-coverage clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@missing=$$(for l in $(TEST_LOCALES); do locale -a 2>/dev/null | grep -qix "$$l.utf-\?8" || echo $$l; done); \
	if [ -n "$$missing" ]; then \
	  echo "Generating locales:" $$missing; \
	  for l in $$missing; do \
	    $(SUDO) sed -i "s/^# *\($$l.UTF-8 UTF-8\)$$/\1/" /etc/locale.gen; \
	    grep -qx "$$l.UTF-8 UTF-8" /etc/locale.gen || echo "$$l.UTF-8 UTF-8" | $(SUDO) tee -a /etc/locale.gen >/dev/null; \
	  done; \
	  $(SUDO) locale-gen; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG" $(if $(filter 1,$(SANITIZE)),-DQUORVALE_SANITIZE=ON) $(if $(CI),-DQUORVALE_WERROR=ON) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/quorvale

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --timeout 300
	$(MAKE) check-format
	$(MAKE) check-tidy
	$(MAKE) check-package
	$(MAKE) check-sanitize
	$(MAKE) fuzz-run FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The Debian package of the release tree: $(BUILD)/quorvale_<version>_amd64.deb.
.PHONY: package check-package
package: build
	cd $(BUILD) && cpack -G DEB

# Builds the package from the release tree, unpacks it into a scratch root and
# checks its files, the desktop entry, the metainfo and a first start.
check-package: build
	packaging/check-package.sh $(BUILD)

# The pictures of docs/screenshots (the README's and the metainfo's): the real
# program on an X display of its own with a window manager, in United States
# and German settings, driven through its buttons and menu entries on the
# accessibility bus. Its packages are not needed by make test.
SCREENSHOT_PACKAGES := openbox at-spi2-core python3-pyatspi dbus pngquant optipng
.PHONY: screenshots
screenshots: build
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(SCREENSHOT_PACKAGES)"
	packaging/screenshots.sh $(BUILD)

# Everything once more under AddressSanitizer (with leak detection) and UBSan:
# the engine, the command line, the window tests and a session of the program.
# Leaks inside Qt's own libraries only are listed in tests/lsan-qt.supp.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-qt.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
check-sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$(DEBUG_INFO)" -DQUORVALE_SANITIZE=ON -DQUORVALE_BUILD_GUI=ON -DQUORVALE_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(TEST_JOBS) --timeout 600
	$(SANITIZER_ENV) bench/sanitized-session.sh $(BUILD)-asan

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUORVALE_BUILD_BENCH=ON -DQUORVALE_BUILD_GUI=OFF -DQUORVALE_BUILD_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS) --target quorvale_bench quorvale_instruction_bench quorvale-cli quorvale_bare_cli
	bench/instructions.sh $(BUILD)-bench/bench
	$(BUILD)-bench/bench/quorvale_bench
	python3 bench/cli.py $(BUILD)-bench

# Start-up, memory, year change and update of the real program, offscreen, and
# the window tests' benchmark slots (which skip themselves in make test).
BENCH_GUI_ENV = QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD)-bench-gui/xdg-runtime QUORVALE_BENCH=1
bench-gui: deps
	cmake -S . -B $(BUILD)-bench-gui -DCMAKE_BUILD_TYPE=Release -DQUORVALE_BUILD_BENCH=ON -DQUORVALE_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench-gui -j $(JOBS) --target quorvale quorvale-cli quorvale_startup_probe quorvale_bare_start \
	  quorvale_yearview_tests quorvale_yearview_PlanWindows_tests quorvale_charts_tests
	python3 bench/startup.py $(BUILD)-bench-gui $(if $(shell command -v valgrind),--callgrind) $(if $(shell command -v Xvfb),--xvfb)
	$(BENCH_GUI_ENV) $(BUILD)-bench-gui/yearview/tests/quorvale_yearview_tests yearChangeSpeed updateSpeed
	$(BENCH_GUI_ENV) $(BUILD)-bench-gui/yearview/tests/quorvale_yearview_PlanWindows_tests planKeystrokeSpeed planPreviewSpeed
	python3 bench/yearchange.py $(BUILD)-bench-gui
	$(BENCH_GUI_ENV) $(BUILD)-bench-gui/charts/tests/quorvale_charts_tests benchmarkBiweeklyChart

# The PDF report of a 360- and a 780-row loan beside bare Qt printing as many
# pages (times, and instruction counts where valgrind is installed).
bench-pdf: deps
	cmake -S . -B $(BUILD)-bench-gui -DCMAKE_BUILD_TYPE=Release -DQUORVALE_BUILD_BENCH=ON -DQUORVALE_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench-gui -j $(JOBS) --target quorvale-cli quorvale-pdf quorvale_bare_pdf
	python3 bench/pdf.py $(BUILD)-bench-gui $(if $(shell command -v valgrind),--callgrind)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-bench-gui $(BUILD)-fuzz $(BUILD)-fuzz-cov

# Fuzzing with libFuzzer (clang). `make fuzz` builds the targets; `make fuzz-run`
# runs each for FUZZ_SECONDS (make test does this briefly); `make fuzz-long` for long.
# Each run starts from seeds the engine writes (every kind and unit, paid off,
# old layout, and files at and just past every limit), the committed corpus and
# the regression inputs, with the target's dictionary (fuzz/<target>.dict); it
# runs FUZZ_JOBS processes side by side (all the cores this make may use), which
# leave what they found in the corpus folder (cut down afterwards to the inputs
# that reach something the others do not). Undefined behaviour halts like a
# crash: a crash or hang fails the run and leaves its input in
# $(FUZZ_BUILD)/crash-* (make it a regression file).
FUZZ_SECONDS ?= 15
TEST_FUZZ_SECONDS ?= 15
FUZZ_JOBS ?= $(shell nproc)
# Seconds between two readings of what the other processes found (0: never,
# which keeps every process on its own inputs during a short run).
FUZZ_RELOAD ?= 0
# Short inputs run three times as often; a loan of a few years fits.
FUZZ_MAX_LEN ?= 8192
FUZZ_BUILD := $(BUILD)-fuzz
FUZZ_TARGETS = $(basename $(notdir $(wildcard fuzz/*Fuzz.cpp)))
FUZZ_ENV = UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG" -DQUORVALE_BUILD_FUZZ=ON -DQUORVALE_BUILD_GUI=OFF -DQUORVALE_BUILD_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target ,$(FUZZ_TARGETS) quorvale_fuzz_seeds)

fuzz-run: fuzz
	@set -e; rm -rf $(FUZZ_BUILD)/seeds; $(FUZZ_BUILD)/fuzz/quorvale_fuzz_seeds $(FUZZ_BUILD)/seeds; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/logs/$$t; rm -f $(FUZZ_BUILD)/logs/$$t/*; \
	  regressions=tests/data/fuzz-regressions/$$(echo $$t | sed 's/Fuzz$$//' | tr A-Z a-z); \
	  dirs="$(CURDIR)/$(FUZZ_BUILD)/corpus/$$t $(CURDIR)/$(FUZZ_BUILD)/seeds/$$t"; \
	  for d in fuzz/corpus/$$t $$regressions; do [ -d $$d ] && dirs="$$dirs $(CURDIR)/$$d"; done; \
	  dict=""; [ -f fuzz/$$t.dict ] && dict=-dict=$(CURDIR)/fuzz/$$t.dict; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s in $(FUZZ_JOBS) processes"; \
	  if ! (cd $(FUZZ_BUILD)/logs/$$t && $(FUZZ_ENV) $(CURDIR)/$(FUZZ_BUILD)/fuzz/$$t -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) \
	      -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -reload=$(FUZZ_RELOAD) -timeout=10 -rss_limit_mb=2048 $$dict \
	      -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/ -print_final_stats=1 $$dirs >../$$t.log 2>&1); then \
	    grep -h -E -B2 -A30 'ERROR|runtime error|broken property|SUMMARY|Test unit written' $(FUZZ_BUILD)/logs/$$t/*.log | head -60; \
	    ls -t $(FUZZ_BUILD)/crash-* $(FUZZ_BUILD)/timeout-* $(FUZZ_BUILD)/oom-* 2>/dev/null | head -3; exit 1; fi; \
	  corpus=$(FUZZ_BUILD)/corpus/$$t; rm -rf $$corpus.merged; mkdir $$corpus.merged; \
	  $(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/$$t -merge=1 -max_len=$(FUZZ_MAX_LEN) -timeout=10 $$corpus.merged $$corpus \
	    >$(FUZZ_BUILD)/logs/$$t.merge.log 2>&1 && { rm -rf $$corpus; mv $$corpus.merged $$corpus; }; \
	  cat $(FUZZ_BUILD)/logs/$$t/*.log | awk -v t=$$t -v s=$(FUZZ_SECONDS) \
	    '/stat::number_of_executed_units/ { runs += $$2; jobs++ } /stat::peak_rss_mb/ { if ($$2 > rss) rss = $$2 } \
	     END { printf "  %s: %d executions in %d processes, %d a second, peak %d MB a process\n", t, runs, jobs, runs / s, rss }'; \
	done

fuzz-long:
	$(MAKE) fuzz-run FUZZ_SECONDS=$${FUZZ_SECONDS:-600}

# Line and branch coverage of the engine reached by the corpus fuzz-run grew
# (needs llvm-cov and llvm-profdata: the Debian package llvm).
fuzz-coverage: deps
	@command -v llvm-cov >/dev/null && command -v llvm-profdata >/dev/null || { echo "fuzz-coverage needs the Debian package llvm"; exit 1; }
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD)-cov -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVALE_BUILD_FUZZ=ON -DQUORVALE_BUILD_GUI=OFF -DQUORVALE_BUILD_TESTS=OFF \
	  "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping" "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate"
	cmake --build $(FUZZ_BUILD)-cov -j $(JOBS) $(addprefix --target ,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  regressions=tests/data/fuzz-regressions/$$(echo $$t | sed 's/Fuzz$$//' | tr A-Z a-z); \
	  dirs=""; for d in $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/seeds/$$t fuzz/corpus/$$t $$regressions; do [ -d $$d ] && dirs="$$dirs $$d"; done; \
	  LLVM_PROFILE_FILE=$(FUZZ_BUILD)-cov/$$t.profraw $(FUZZ_BUILD)-cov/fuzz/$$t -runs=0 -max_len=$(FUZZ_MAX_LEN) $$dirs >/dev/null 2>&1; \
	  llvm-profdata merge -sparse $(FUZZ_BUILD)-cov/$$t.profraw -o $(FUZZ_BUILD)-cov/$$t.profdata; \
	  echo "$$t:"; llvm-cov report $(FUZZ_BUILD)-cov/fuzz/$$t -instr-profile=$(FUZZ_BUILD)-cov/$$t.profdata engine/*.cpp; \
	done

# ---- habits: layout and lint ---------------------------------------------------
# Both work on the C++ files changed against $(BASE) (committed or not, and new
# files git does not ignore), or on FILES="a.cpp b.h". The tools come from
# Debian's clang-format and clang-tidy, installed on first use. make test runs
# check-tidy: clang-tidy on the sources changed since the last landed commit.
BASE ?= main
FILES ?=
TIDY_BUILD ?= $(BUILD)-tidy
CHANGED_SOURCES = $(if $(FILES),$(FILES),$$( { git diff --name-only --diff-filter=d $$(git merge-base HEAD $(BASE)) -- '*.cpp' '*.h'; \
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u))

.PHONY: format tidy tidy-all lint-deps check-format
lint-deps:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="clang-format clang-tidy"

# Lays out the lines changed against $(BASE) as .clang-format says (whole files
# when FILES is given); the rest of a file keeps its layout.
format: lint-deps
	@if [ -n "$(FILES)" ]; then echo "clang-format -i $(FILES)"; clang-format -i $(FILES); \
	else git clang-format --binary clang-format --extensions cpp,h $$(git merge-base HEAD $(BASE)) -- . || true; fi

# clang-tidy reads the compile commands of a plain configure (no combined
# batches, no precompiled headers, which clang cannot read from g++); headers
# are checked through the sources that include them.
$(TIDY_BUILD)/compile_commands.json: CMakeLists.txt $(wildcard */CMakeLists.txt */*/CMakeLists.txt)
	cmake -S . -B $(TIDY_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVALE_UNITY=OFF -DQUORVALE_PCH=OFF -DQUORVALE_BUILD_BENCH=ON $(CMAKE_FLAGS) >/dev/null

# The window tests include the moc output of their own file: moc makes it
# first (building the autogen targets would build every library).
MOC ?= /usr/lib/qt6/libexec/moc
TIDY_MOC = mkdir -p $(TIDY_BUILD)/moc; for f in $$(grep -l '^\#include ".*\.moc"' $$files); do \
  out=$(TIDY_BUILD)/moc/$$(basename $$f .cpp).moc; [ $$out -nt $$f ] || $(MOC) -o $$out $$f; done
TIDY = clang-tidy -p $(TIDY_BUILD) --quiet --extra-arg=-I$(CURDIR)/$(TIDY_BUILD)/moc

tidy: lint-deps $(TIDY_BUILD)/compile_commands.json
	@files=$$(for f in $(CHANGED_SOURCES); do case $$f in *.cpp) echo $$f;; esac; done); \
	if [ -z "$$files" ]; then echo "tidy: no changed C++ sources"; exit 0; fi; \
	$(TIDY_MOC); echo "clang-tidy" $$files; \
	printf '%s\n' $$files | xargs -P $(JOBS) -n 1 $(TIDY) 2>/dev/null | tee $(TIDY_BUILD)/tidy.log; \
	! grep -q 'warning:\|error:' $(TIDY_BUILD)/tidy.log

# The part of make test: the .cpp files changed (committed or not, and new
# ones) since the base, and for each changed header the .cpp beside it, or
# else one source that includes it (its findings show through any).
# The base is TIDY_BASE when given, else the commit named in .ci/tidy-base
# (the last commit that landed; updated at each submission, so that a fresh
# clone in CI checks what the submission changes), else the merge base with
# origin/main or main. The whole tree costs about 30 minutes of one core (a
# source of the engine or the command line 3-12 s, of a window 12-25 s), too
# much for make test: above TIDY_MAX_SOURCES the sources with the most changed
# lines are checked and the others named, for make tidy FILES=….
TIDY_BASE ?=
TIDY_MAX_SOURCES ?= 12
check-tidy: lint-deps $(TIDY_BUILD)/compile_commands.json
	@base="$(TIDY_BASE)"; \
	if [ -z "$$base" ] && [ -f .ci/tidy-base ]; then recorded=$$(tr -d ' \n' < .ci/tidy-base); \
	  if git rev-parse -q --verify "$$recorded^{commit}" >/dev/null 2>&1; then base=$$recorded; \
	  else echo "check-tidy: the base in .ci/tidy-base ($$recorded) is not in this clone's history"; fi; fi; \
	if [ -z "$$base" ]; then for b in origin/main main; do \
	  if git rev-parse -q --verify "$$b^{commit}" >/dev/null 2>&1; then base=$$(git merge-base HEAD $$b); break; fi; done; fi; \
	if [ -z "$$base" ]; then echo "check-tidy: no base known (no .ci/tidy-base commit, no main; set TIDY_BASE=<commit>): nothing checked"; exit 0; fi; \
	short=$$(git rev-parse --short $$base); \
	changed=$$( { git diff --name-only --diff-filter=d $$base -- '*.cpp' '*.h'; \
	  git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | grep -v '^packaging/' | sort -u); \
	files=$$(for f in $$changed; do case $$f in *.cpp) echo $$f;; \
	  *.h) if [ -f $${f%.h}.cpp ]; then echo $${f%.h}.cpp; else git grep -l -F "#include \"$$f\"" -- '*.cpp' | head -1; fi;; esac; done | sort -u); \
	if [ -z "$$files" ]; then echo "check-tidy: no C++ source changed since $$short"; exit 0; fi; \
	count=$$(echo $$files | wc -w); \
	if [ $$count -gt $(TIDY_MAX_SOURCES) ]; then \
	  ranked=$$(for f in $$files; do n=$$(git diff --numstat $$base -- $$f | awk '{ s += $$1 + $$2 } END { print s + 0 }'); \
	    [ -n "$$(git ls-files --others --exclude-standard -- $$f)" ] && n=$$(wc -l < $$f); echo "$$n $$f"; done | sort -k1,1nr -k2 | awk '{ print $$2 }'); \
	  files=$$(echo "$$ranked" | head -n $(TIDY_MAX_SOURCES)); \
	  echo "check-tidy: $$count sources changed since $$short; the $(TIDY_MAX_SOURCES) with the most changed lines are checked here, the others with make tidy FILES=\"$$(echo $$(echo "$$ranked" | tail -n +$$(( $(TIDY_MAX_SOURCES) + 1 ))))\""; fi; \
	$(TIDY_MOC); echo "check-tidy: clang-tidy on $$(echo $$files | wc -w) sources changed since $$short:" $$files; \
	printf '%s\n' $$files | xargs -P $(JOBS) -n 1 $(TIDY) 2>/dev/null | tee $(TIDY_BUILD)/check-tidy.log; \
	if grep -q 'warning:\|error:' $(TIDY_BUILD)/check-tidy.log; then \
	  echo "check-tidy: $$(grep -c 'warning:\|error:' $(TIDY_BUILD)/check-tidy.log) findings (above; all in $(TIDY_BUILD)/check-tidy.log)"; exit 1; fi; \
	echo "check-tidy: clean"

# Every C++ file laid out as .clang-format says (clang-format --dry-run -Werror);
# names each file that is not.
check-format: lint-deps
	@files=$$(git ls-files '*.cpp' '*.h'); log=$(BUILD)/check-format.log; mkdir -p $(BUILD); \
	if ! clang-format --dry-run -Werror $$files 2>$$log; then \
	  grep -o '^[^:]*:[0-9]*:[0-9]*: error' $$log | cut -d: -f1 | sort | uniq -c | sort -nr | \
	    awk '{ print "  " $$2 ": " $$1 " places" }' | head -40; \
	  echo "check-format: $$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' $$log | cut -d: -f1 | sort -u | wc -l) files not laid out as .clang-format says (all in $$log; make format FILES=…)"; exit 1; fi; \
	echo "check-format: $$(echo $$files | wc -w) files laid out"

# The whole tree (about 30 minutes of one core).
tidy-all: lint-deps $(TIDY_BUILD)/compile_commands.json
	@files=$$(git ls-files '*.cpp' | grep -v '^packaging/'); $(TIDY_MOC); \
	printf '%s\n' $$files | xargs -P $(JOBS) -n 1 $(TIDY) 2>/dev/null | tee $(TIDY_BUILD)/tidy.log; \
	! grep -q 'warning:\|error:' $(TIDY_BUILD)/tidy.log
