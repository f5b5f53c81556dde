<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Rumenlink Integration Parameters</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Breed</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Typification</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Motivo Entrada DIF</source>
        <translation>DIF Entry Reason</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental</source>
        <translation>Environmental Monitoring</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Rumenlink</source>
        <translation>Rumenlink</translation>
    </message>
    <message>
        <source>Descrição Rumenlink</source>
        <translation>Rumenlink Description</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>%1 sem vínculo</source>
        <translation>%1 not linked</translation>
    </message>
    <message>
        <source>Os vínculos abaixo não foram salvos no banco de dados:
%1

Fechar a janela e descartar essas alterações?</source>
        <translation>The links below were not saved to the database:
%1

Close the window and discard these changes?</translation>
    </message>
    <message>
        <source>Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre os parâmetros de compra de gado primeiro.</source>
        <translation>There are no cattle purchase parameters (korvo_pec.parametro_ordem_compra_gado) to hold the environmental monitoring supplier. The chosen supplier will not be saved; register the cattle purchase parameters first.</translation>
    </message>
    <message>
        <source>Vínculo não salvo no banco de dados:</source>
        <translation>Link not saved to the database:</translation>
    </message>
    <message>
        <source>, %1 com sugestão</source>
        <translation>, %1 with a suggestion</translation>
    </message>
    <message>
        <source>Sugestão: %1 - %2 (pontuação %3). Ctrl+Enter aceita.</source>
        <translation>Suggestion: %1 - %2 (score %3). Ctrl+Enter accepts it.</translation>
    </message>
    <message>
        <source>Aceitar a sugestão</source>
        <translation>Accept the suggestion</translation>
    </message>
    <message>
        <source>Aceitar todas as sugestões da aba</source>
        <translation>Accept all suggestions of the tab</translation>
    </message>
    <message>
        <source>Há vínculos desta aba não salvos no banco de dados. Corrija-os ou descarte-os antes de aceitar as sugestões.</source>
        <translation>Some links of this tab are not saved in the database. Correct or discard them before accepting the suggestions.</translation>
    </message>
    <message>
        <source>Nenhuma linha desta aba tem sugestão de vínculo.</source>
        <translation>No row of this tab has a suggested link.</translation>
    </message>
    <message>
        <source>Aceitar as %1 sugestões de vínculo desta aba? Todas são gravadas juntas.</source>
        <translation>Accept the %1 suggested links of this tab? They are saved all together.</translation>
    </message>
    <message>
        <source>Banco de dados Data_Base não encontrado.</source>
        <translation>Database Data_Base not found.</translation>
    </message>
    <message>
        <source>Nenhuma sugestão foi gravada; o banco de dados recusou o vínculo de:</source>
        <translation>No suggestion was saved; the database refused the link of:</translation>
    </message>
</context>
</TS>
