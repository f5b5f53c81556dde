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
<context>
    <name>korvo::ReportPreview</name>
    <message>
        <source>Página inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Largura da página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Aumentar</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Diminuir</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Parar de montar as páginas; as montadas ficam</source>
        <translation>Dejar de componer las páginas; las compuestas se quedan</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>de %1</source>
        <translation>de %1</translation>
    </message>
    <message>
        <source>Montando as páginas: %1 prontas</source>
        <translation>Componiendo las páginas: %1 listas</translation>
    </message>
    <message>
        <source>Montagem interrompida: %1 páginas</source>
        <translation>Composición detenida: %1 páginas</translation>
    </message>
    <message>
        <source>Páginas: %1</source>
        <translation>Páginas: %1</translation>
    </message>
</context>
</TS>
