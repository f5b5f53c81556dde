#pragma once

// The error window as the gallery's exception hook, for one command: made
// as the module makes it (F_Erro), installed as DBSync installs it, and
// released afterwards, when the gallery's own hook comes back.

#include "errors/U_Erro.h"
#include "platform/app/Application.h"

#include <functional>

namespace gallery {

class ErrorWindowHook
{
public:
    explicit ErrorWindowHook(korvo::Application &app) : m_app(app)
    {
        F_Erro = new TF_Erro;
        m_app.setExceptionHook([](std::exception_ptr error) { F_Erro->Translate(error); });
    }
    ~ErrorWindowHook()
    {
        m_app.clearExceptionHook();
        TF_Erro *window = F_Erro;
        F_Erro = nullptr;
        delete window;
    }
    ErrorWindowHook(const ErrorWindowHook &) = delete;
    ErrorWindowHook &operator=(const ErrorWindowHook &) = delete;

private:
    korvo::Application &m_app;
};

} // namespace gallery
