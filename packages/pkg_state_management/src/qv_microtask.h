#pragma once
// Microtasks: a FIFO queue per thread, drained as one piece of work before the
// thread's event loop goes on to its next task.
//
// - scheduleMicrotask(task) appends a task. The first task queued on an empty
//   queue posts one drain request to the thread's event loop at high priority,
//   so the queue runs ahead of normally posted events (channel messages,
//   queued signals) that are already waiting.
// - A drain runs tasks in the order queued until the queue is empty, including
//   tasks queued by tasks while draining.
// - A task that throws is reported with reportUncaughtError (uncaught_error.h)
//   and the drain goes on with the next task.
// - drainMicrotasks() runs the drain at once; tests use it instead of spinning
//   an event loop. It is also safe to call from inside a task.
//
// The thread needs an event loop (QCoreApplication::exec or QThread::exec) for
// the automatic drain. Qt delivers posted events in passes and holds back what
// is posted during a pass until the next one, so the drain request alone would
// let events already waiting in the same pass run first. The program and the
// test main therefore run a MicrotaskApplication (microtask_application.h),
// which drains right after each event dispatched on any thread; the drain
// request remains for code that spins a nested event loop.

#include "pkg_state_management/src/uncaught_error.h"

#include <functional>

void scheduleMicrotask(std::function<void()> task);
void drainMicrotasks();
