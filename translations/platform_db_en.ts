<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>korvo::Query</name>
    <message>
        <source>&apos;%1&apos; não é um número válido para o campo %2.</source>
        <translation>&apos;%1&apos; is not a valid number for field %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida para o campo %2.</source>
        <translation>&apos;%1&apos; is not a valid date for field %2.</translation>
    </message>
    <message>
        <source>Falha na atualização: o registro não foi encontrado.</source>
        <translation>Update failed: the record was not found.</translation>
    </message>
</context>
</TS>
