#include "module/LoadSequence.h"

#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "platform/app/Application.h"

#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

namespace rumenlink {

namespace {

template<typename T>
void createInto(T *&reference, const char *name, korvo::Application &app)
{
    auto *object = new T();
    object->setObjectName(QString::fromLatin1(name));
    app.adopt(object);
    reference = object;
}

// No reference ever points at a destroyed object.
template<typename T>
void releaseFrom(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

#define KORVO_MODULE_OBJECT(Class, reference, releasedByLibExit)                        \
    ModuleObject                                                                        \
    {                                                                                   \
        #reference, [](korvo::Application &app) { createInto<Class>(reference, #reference, app); }, \
            [] { releaseFrom(reference); }, [] { return reference != nullptr; },        \
            releasedByLibExit                                                           \
    }

} // namespace

const QList<ModuleObject> &moduleObjects()
{
    static const QList<ModuleObject> objects = {
        KORVO_MODULE_OBJECT(TF_PesquisaGlobal, F_PesquisaGlobal, true),
        KORVO_MODULE_OBJECT(TF_PesquisaGlobal2, F_PesquisaGlobal2, true),
        KORVO_MODULE_OBJECT(TF_PesquisaGlobal5, F_PesquisaGlobal5, true),
        // 4th, not released by LibExit (it goes at unload).
        KORVO_MODULE_OBJECT(TF_PesquisaGlobal5Report, F_PesquisaGlobal5Report, false),
        // 5th, released 4th; DBSync makes its Translate the exception hook.
        KORVO_MODULE_OBJECT(TF_Erro, F_Erro, true),
        KORVO_MODULE_OBJECT(TDataModule_Library, DataModule_Library, true),
    };
    return objects;
}

} // namespace rumenlink
