#pragma once

#include <QString>

class QVFormattersMixin {
public:
    // "--" below 1 ms, else local "yyyy-MM-dd HH:mm:ss.zzz".
    static QString formatTimestamp(qint64 millisecondsSinceEpoch);
};
