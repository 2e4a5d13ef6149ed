.PHONY: all build test demo clean

all: build

build:
	@scripts/setup.sh
	@scripts/build.sh

test:
	@scripts/test.sh

demo:
	@scripts/demo.sh

clean:
	rm -rf build demo
