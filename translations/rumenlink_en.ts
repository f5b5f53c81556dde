<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Rumenlink Integration Parameters</translation>
    </message>
</context>
</TS>
