#pragma once

#include <QString>

// The system's text for an errno value ("No such file or directory"), safe to
// call from any thread.
QString systemErrorText(int error);
