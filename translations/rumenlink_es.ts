<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Parámetros Integración Rumenlink</translation>
    </message>
</context>
</TS>
