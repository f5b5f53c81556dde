<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>PreviewSaveButton</name>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Salvar relatório</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF</source>
        <translation>Save the report as a PDF file</translation>
    </message>
</context>
<context>
    <name>korvo::Report</name>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>Could not start printing the report.</translation>
    </message>
</context>
</TS>
