# Set-up and build entry points. `make run` and `make test` are the whole setup.
# One list per area under cmake/apt/ (one package a line, # for comments).
PACKAGES := $(sort $(shell grep -hv '^\s*\(\#\|$$\)' cmake/apt/*.txt))
JOBS ?= $(shell nproc)

.PHONY: run test test-release ci deps build-release build-release-full build-test psim clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  echo "wireshark-common wireshark-common/install-setuid boolean false" | $$sudo debconf-set-selections; \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

RELEASE_CONFIGURE := cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF

build-release: deps
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)

# The simulated print servers alone (build/release/sim/psim), for trying the
# program before `make run` has built the rest.
psim: deps
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS) --target psim

run: build-release
	./build/release/app/corvane

# The optimised code of `make run`, with the tests and benchmarks built too,
# so an optimiser-only warning shows and the suite runs on the code users run.
build-release-full: deps
	cmake -S . -B build/release-full -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_BENCH=ON -DCORVANE_WERROR=ON
	cmake --build build/release-full -j $(JOBS)

build-test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# The suite again in the optimised build users run: the sanitizers' allocator
# keeps freed memory aside, so a handle or pointer used after its free only
# shows here.
test-release: build-release-full
	ctest --test-dir build/release-full --output-on-failure -j $(JOBS)

# What CI runs: the test configuration and its suite, then the release one's.
ci: test test-release

clean:
	rm -rf build
