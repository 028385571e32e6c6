#pragma once
// What the program hands the runner shell: title, required tools, texts,
// form, job functions and build record.

#include "pkg_simple_runner/src/application/simple_runner.h"

SimpleRunnerSettings mirvoPelkCounterSettings();
