#pragma once
// The application object of the program and of the test main. Its notify()
// drains the calling thread's microtasks right after each event that an event
// loop of that thread dispatches, before the loop's next event: Qt delivers
// the posted events of one pass together, so a single drain request per pass
// would let a later event of the pass run ahead of an earlier one's tasks.
//
// Qt routes the events of every thread through the application's notify(), so
// a worker thread running its own loop (QThread::exec) is covered as well;
// such a thread needs nothing more than to live while this application does.
//
// Events sent synchronously (sendEvent, show(), setParent()) from inside a
// handler are part of that handler's work and drain nothing; outside any event
// loop (code before exec(), a test body) nothing is drained either, so
// drainMicrotasks() stays the explicit way there. No exception leaves
// notify(): what a handler throws goes to reportUncaughtError.

#include <QApplication>

class MicrotaskApplication : public QApplication {
public:
    MicrotaskApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// What notify() does around one dispatch, for an application class that
// cannot derive from MicrotaskApplication: runs dispatch, reports what it
// throws, and drains the microtasks when this was the outermost dispatch of
// the thread's innermost running event loop.
bool dispatchDrainingMicrotasks(const std::function<bool()>& dispatch);
