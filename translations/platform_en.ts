<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>korvo::Application</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>korvo::GridLocalizer</name>
    <message>
        <source>Não foi possível ler o arquivo %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
    <message>
        <source>Arquivo %1, linha %2: %3</source>
        <translation>File %1, line %2: %3</translation>
    </message>
    <message>
        <source>seção mal formada</source>
        <translation>malformed section</translation>
    </message>
    <message>
        <source>idioma repetido</source>
        <translation>language repeated</translation>
    </message>
    <message>
        <source>esperado Id=texto</source>
        <translation>expected Id=text</translation>
    </message>
    <message>
        <source>texto fora de uma seção de idioma</source>
        <translation>text outside a language section</translation>
    </message>
    <message>
        <source>Arquivo %1: nenhum idioma</source>
        <translation>File %1: no language</translation>
    </message>
</context>
</TS>
