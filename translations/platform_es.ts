<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>korvo::Application</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>korvo::GridLocalizer</name>
    <message>
        <source>Não foi possível ler o arquivo %1: %2</source>
        <translation>No se pudo leer el archivo %1: %2</translation>
    </message>
    <message>
        <source>Arquivo %1, linha %2: %3</source>
        <translation>Archivo %1, línea %2: %3</translation>
    </message>
    <message>
        <source>seção mal formada</source>
        <translation>sección mal formada</translation>
    </message>
    <message>
        <source>idioma repetido</source>
        <translation>idioma repetido</translation>
    </message>
    <message>
        <source>esperado Id=texto</source>
        <translation>se esperaba Id=texto</translation>
    </message>
    <message>
        <source>texto fora de uma seção de idioma</source>
        <translation>texto fuera de una sección de idioma</translation>
    </message>
    <message>
        <source>Arquivo %1: nenhum idioma</source>
        <translation>Archivo %1: ningún idioma</translation>
    </message>
</context>
</TS>
