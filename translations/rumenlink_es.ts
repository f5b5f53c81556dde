<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Parámetros Integración Rumenlink</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Raza</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Tipificación</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Motivo Entrada DIF</source>
        <translation>Motivo de Entrada DIF</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental</source>
        <translation>Monitoreo Ambiental</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Rumenlink</source>
        <translation>Rumenlink</translation>
    </message>
    <message>
        <source>Descrição Rumenlink</source>
        <translation>Descripción Rumenlink</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>%1 sem vínculo</source>
        <translation>%1 sin vínculo</translation>
    </message>
    <message>
        <source>Os vínculos abaixo não foram salvos no banco de dados:
%1

Fechar a janela e descartar essas alterações?</source>
        <translation>Los vínculos abajo no se guardaron en la base de datos:
%1

¿Cerrar la ventana y descartar esos cambios?</translation>
    </message>
    <message>
        <source>Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre os parâmetros de compra de gado primeiro.</source>
        <translation>No hay parámetros de compra de ganado (korvo_pec.parametro_ordem_compra_gado) para guardar el proveedor del monitoreo ambiental. El proveedor elegido no se guardará; registre primero los parámetros de compra de ganado.</translation>
    </message>
    <message>
        <source>Vínculo não salvo no banco de dados:</source>
        <translation>Vínculo no guardado en la base de datos:</translation>
    </message>
</context>
</TS>
