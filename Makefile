# The everyday commands. JOBS limits parallel work; ONLY is a regular expression that picks tests by name.

# One compile can take 1.5 GB, so memory limits the jobs as well as cores do.
JOBS ?= $(shell awk -v cores=$$(nproc) '/^MemTotal/ { n = int($$2 / 1500000); print (n < 1 ? 1 : n < cores ? n : cores) }' /proc/meminfo)
VST3_DIR ?= $(HOME)/.vst3

folder = build$(if $(filter-out release,$1),/$1)

# $(call build,preset,targets). What the configuring says is kept, for the test that it warns of nothing.
define build
	@cmp -s CMakePresets.json $(call folder,$1)/configured || { mkdir -p $(call folder,$1) && CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) bash -o pipefail -c 'cmake --preset $1 --fresh 2>&1 | tee $(call folder,$1)/configure.log' && cp CMakePresets.json $(call folder,$1)/configured; }
	cmake --build $(call folder,$1) -j $(JOBS) --target $2 -- -k 20
endef

# $(call check,preset)
define check
	$(call build,$1,tessarel-tests)
	xvfb-run -a -s '-screen 0 1920x1200x24 -noreset' ctest --preset $1 -j $(JOBS) $(if $(ONLY),-R '$(ONLY)')
endef

.PHONY: soak fuzz bench all setup run service test asan tsan install format
.NOTPARALLEL:

all: setup
	$(call build,release,Tessarel_VST3 Tessarel_Standalone tessarel-rig)

setup:
	@scripts/setup

run: all
ifdef DISPLAY
	build/bin/Tessarel
else
	@echo 'There is no display, so here is a drum loop through filter, delay and reverb instead: build/demo.wav'
	build/bin/tessarel-rig loop build/loop.wav
	build/bin/tessarel-rig render --chain 2,4,10 --set 1:Mix=40 --set 2:Mix=30 build/loop.wav build/demo.wav
endif

service: setup
	$(call build,release,tessarel-service)
	build/bin/tessarel-service

test: setup
	$(call check,release)

asan tsan: setup
	$(call check,$@)

# The short soak of `make test`, for MINUTES on end. PRESET may be asan or tsan.
MINUTES ?= 10
PRESET ?= release

soak: export TESSAREL_SOAK_SECONDS = $(shell echo $$(( $(MINUTES) * 60 )))
soak: setup
	$(call build,$(PRESET),tessarel-tests)
	LSAN_OPTIONS=suppressions=tests/leaks.supp TSAN_OPTIONS=suppressions=tests/races.supp:detect_deadlocks=0:report_destroy_locked=0 \
		xvfb-run -a $(call folder,$(PRESET))/bin/tessarel-tests --gtest_filter='SoakThreads.*'

# Also opens the plug-in cold in six hosts at once, a thousand rounds each, under the address sanitizer.
fuzz: setup
	$(call build,fuzz,tessarel-fuzz)
	scripts/fuzz build/fuzz $(MINUTES) $(JOBS)
	$(call build,asan,tessarel-tests)
	TESSAREL_OPEN_ROUNDS=1000 LSAN_OPTIONS=suppressions=tests/leaks.supp \
		xvfb-run -a -s '-screen 0 1920x1200x24 -noreset' build/asan/bin/tessarel-tests --gtest_filter='OpeningCold.*'

bench: setup
	$(call build,release,tessarel-bench)
	xvfb-run -a -s '-screen 0 1920x1200x24 -noreset' build/bin/tessarel-bench build/bench.tsv $(if $(ONLY),'--benchmark_filter=^R$$|$(ONLY)')

install: all
	mkdir -p '$(VST3_DIR)'
	cp -r --remove-destination build/bin/Tessarel.vst3 '$(VST3_DIR)'

format: setup
	@git ls-files --cached --others --exclude-standard '*.h' '*.cpp' | xargs ls -d 2>/dev/null | xargs -P $(JOBS) -n 40 clang-format -i
