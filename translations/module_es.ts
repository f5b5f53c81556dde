<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>Module</name>
    <message>
        <source>O módulo não está carregado.</source>
        <translation>El módulo no está cargado.</translation>
    </message>
    <message>
        <source>O módulo precisa de uma aplicação gráfica (QApplication) no processo.</source>
        <translation>El módulo necesita una aplicación gráfica (QApplication) en el proceso.</translation>
    </message>
    <message>
        <source>A senha do papel KORVO_USER não está configurada (ROLE PASSWORD).</source>
        <translation>La contraseña del rol KORVO_USER no está configurada (ROLE PASSWORD).</translation>
    </message>
    <message>
        <source>A senha do papel KORVO_USER configurada contém caracteres não permitidos.</source>
        <translation>La contraseña configurada del rol KORVO_USER contiene caracteres no permitidos.</translation>
    </message>
    <message>
        <source>O arquivo de configuração %1 pode ser lido por outros usuários e foi recusado, pois guarda senhas. Restrinja-o ao dono (chmod 600).</source>
        <translation>El archivo de configuración %1 puede ser leído por otros usuarios y fue rechazado, porque guarda contraseñas. Restrínjalo a su propietario (chmod 600).</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo de configuração %1: %2</source>
        <translation>No se pudo leer el archivo de configuración %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível converter o valor &quot;%1&quot; em lógico.</source>
        <translation>No se pudo convertir el valor &quot;%1&quot; en lógico.</translation>
    </message>
</context>
</TS>
