/*
 * Each accepted socket is made a child of the registry and read through onData. Bytes are buffered
 * per socket until the blank line that ends the headers. Only the request line is used, with its
 * method and path as written, query included. Headers and any body are ignored. Unknown keys get a
 * 404 with a JSON error body, and every answer closes the connection.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 that answers from a table of
// "METHOD /path" -> response and records every request it received.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class FakeRegistry : public QObject {
public:
    // The defaults give an empty 200 answer. hang leaves the socket open and unanswered; noLength
    // leaves out Content-Length, so the body ends when the socket closes.
    struct Response {
        int status = 200;
        QByteArray body;
        bool hang = false; // accept the request and never answer
        bool noLength = false; // no Content-Length: the body ends with the connection
    };

    FakeRegistry() {
        // Listens on a free port of the loopback address; base() reads the port it got.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Parented to the registry, so every socket is deleted along with it.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    // A later call for the same key replaces the earlier response.
    void on(const QString& request, Response response) { routes[request] = std::move(response); }

    QTcpServer server;
    QMap<QString, Response> routes;
    QStringList received; // "METHOD /path" in order of arrival

private:
    // The buffer is dropped once the headers are complete, so later data on that socket starts a
    // new buffer. "X" fills the reason phrase, which clients do not need. disconnectFromHost
    // closes only after the pending write is sent.
    void onData(QTcpSocket* socket) {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers.remove(socket);
        const QString key = QString::fromLatin1(requestLine.value(0) + ' ' + requestLine.value(1));
        received << key;
        const Response response = routes.value(key, Response{404, "{\"error\":\"not found\"}"});
        if (response.hang) return;
        const QByteArray length =
            response.noLength ? QByteArray() : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Type: application/json\r\n" +
                      length + "Connection: close\r\n\r\n" + response.body);
        socket->disconnectFromHost();
    }

    QMap<QTcpSocket*, QByteArray> buffers;
};
