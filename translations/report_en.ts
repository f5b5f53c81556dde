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
<context>
    <name>korvo::ReportPreview</name>
    <message>
        <source>Página inteira</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Largura da página</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Aumentar</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Diminuir</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Parar de montar as páginas; as montadas ficam</source>
        <translation>Stop laying out the pages; those laid out stay</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>de %1</source>
        <translation>of %1</translation>
    </message>
    <message>
        <source>Montando as páginas: %1 prontas</source>
        <translation>Laying out the pages: %1 ready</translation>
    </message>
    <message>
        <source>Montagem interrompida: %1 páginas</source>
        <translation>Layout stopped: %1 pages</translation>
    </message>
    <message>
        <source>Páginas: %1</source>
        <translation>Pages: %1</translation>
    </message>
</context>
</TS>
