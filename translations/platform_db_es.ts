<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>korvo::Query</name>
    <message>
        <source>&apos;%1&apos; não é um número válido para o campo %2.</source>
        <translation>&apos;%1&apos; no es un número válido para el campo %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida para o campo %2.</source>
        <translation>&apos;%1&apos; no es una fecha válida para el campo %2.</translation>
    </message>
    <message>
        <source>Falha na atualização: o registro não foi encontrado.</source>
        <translation>Error al actualizar: no se encontró el registro.</translation>
    </message>
</context>
</TS>
