#pragma once
// Base of every local tool service.

class AbstractService {
public:
    virtual ~AbstractService() = default;

    // Whether the tool (or volume) is available; throws LocalServiceNotPresentException
    // with an install hint when it is missing.
    virtual bool isPresent() = 0;

protected:
    AbstractService() = default;
    AbstractService(const AbstractService&) = delete;
    AbstractService& operator=(const AbstractService&) = delete;
};
