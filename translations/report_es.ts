<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>PreviewSaveButton</name>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Salvar relatório</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF</source>
        <translation>Guardar el informe en un archivo PDF</translation>
    </message>
</context>
<context>
    <name>korvo::Report</name>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;: %2</source>
        <translation>No se pudo grabar el archivo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>No se pudo iniciar la impresión del informe.</translation>
    </message>
</context>
</TS>
