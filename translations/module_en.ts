<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>Module</name>
    <message>
        <source>O módulo não está carregado.</source>
        <translation>The module is not loaded.</translation>
    </message>
    <message>
        <source>O módulo precisa de uma aplicação gráfica (QApplication) no processo.</source>
        <translation>The module needs a graphical application (QApplication) in the process.</translation>
    </message>
    <message>
        <source>A senha do papel KORVO_USER não está configurada (ROLE PASSWORD).</source>
        <translation>The password of the KORVO_USER role is not configured (ROLE PASSWORD).</translation>
    </message>
    <message>
        <source>A senha do papel KORVO_USER configurada contém caracteres não permitidos.</source>
        <translation>The configured password of the KORVO_USER role holds characters that are not allowed.</translation>
    </message>
    <message>
        <source>O arquivo de configuração %1 pode ser lido por outros usuários e foi recusado, pois guarda senhas. Restrinja-o ao dono (chmod 600).</source>
        <translation>The configuration file %1 can be read by other users and was refused, as it holds passwords. Restrict it to its owner (chmod 600).</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo de configuração %1: %2</source>
        <translation>Could not read the configuration file %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível converter o valor &quot;%1&quot; em lógico.</source>
        <translation>Could not convert the value &quot;%1&quot; to a boolean.</translation>
    </message>
</context>
</TS>
